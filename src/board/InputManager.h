#pragma once
// The game scene's input manager: turns keys, the mouse wheel, drags and swipes into rotation
// requests for the board controller, on top of the back key and Tab of its base.
//
//   A, Left arrow, wheel down      one 90-degree step, OnRotationRequestEvent (-1, 0)
//   D, Right arrow, wheel up       one 90-degree step, OnRotationRequestEvent (+1, 0)
//   a fast horizontal swipe        one step, then nothing more until the pointer is released
//   a slow drag                    OnDragEvent (-dx, 0) every frame, dx in world units
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/BaseInputManager.h"
#include "platform/scene/Event.h"

namespace Velonti::Mosaro {

class InputManager : public InputManagerOf<InputManager> {
 public:
  static constexpr const char* kTypeName = "InputManager";

  // Horizontal movement, in world units within one frame, above which a drag is a swipe.
  static constexpr float GestureSpeed = 1.5f;
  // The drag threshold, as a fraction of the smaller side of the screen.
  static constexpr float kDragThresholdFraction = 0.015f;
  // The preference that switches swipes on (1, the default) and off (0).
  static constexpr const char* kDragGesturePreference = "DragGestureEnable";

  // Without it no drag and no rotation request is passed on (the tutorial switches it).
  bool RotationAllowed = true;
  // A continuous drag: x is the drag amount in world units, y is 0.
  platform::Event<glm::vec2> OnDragEvent;
  // One 90-degree step: x = -1 turns one way, +1 the other.
  platform::Event<glm::vec2> OnRotationRequestEvent;
  // H: the player asks for a hint. Ctrl+Z: the player takes the last match back.
  platform::Event<> OnHintKey;
  platform::Event<> OnUndoKey;

  // Becomes Current and takes the drag threshold from the screen size.
  void OnCreate() override;
  void OnUpdate() override;

  // Raises OnRotationRequestEvent when rotation is allowed.
  void AddRotation(const glm::vec2& direction);
  // The scene point under a screen point, at a depth equal to the main camera's distance from
  // the scene origin. Without a main camera: the origin (pointer movement then turns nothing).
  glm::vec3 ToWorldSpace(const glm::vec2& screen) const;
  // Pixels the pointer must move away from the press before a drag turns the stack.
  float DragThreshold() const { return dragThreshold_; }

 private:
  void UpdatePointer();
  void UpdateKeys();

  float dragThreshold_ = 0.0f;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  bool dragging_ = false;
  bool swiped_ = false;
  bool pressOnWidget_ = false;  // the held press began on the interface
  float lastWheelDelta_ = 0.0f;
};

}  // namespace Velonti::Mosaro
