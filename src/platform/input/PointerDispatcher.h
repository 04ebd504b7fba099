#pragma once
// Delivers pointer events to the scene object whose hit volume the camera ray through the
// pointer meets first: enter and exit when that object changes, down when the primary button
// goes down over it, up to the object that got the down. A blocker (the interface toolkit) may
// claim points where a widget lies on top: the scene then gets no hover and no presses there.
#include <functional>

#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Engine;

class PointerDispatcher {
 public:
  void SetBlocker(std::function<bool(const glm::vec2&)> blocker) { blocker_ = std::move(blocker); }
  // Once per frame, after input was polled.
  void Dispatch(Engine& engine);
  SceneObject* Hovered() const { return hovered_.Get(); }

 private:
  ObjectHandle hovered_;
  ObjectHandle pressed_;
  std::function<bool(const glm::vec2&)> blocker_;
};

}  // namespace platform
