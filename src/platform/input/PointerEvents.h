#pragma once
// Pointer events delivered to the scene object whose hit volume the camera ray through the
// pointer meets first. A component that wants them implements PointerHandler.
#include <glm/vec2.hpp>

namespace platform {

struct PointerEventData {
  glm::vec2 position{0.0f};  // screen pixels
  int button = 0;            // 0 left, 1 right, 2 middle
  int pointerId = 0;         // touch index, or -1 for the mouse
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
};

}  // namespace platform
