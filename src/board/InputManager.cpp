/*
 * Polls the pointer, wheel and keys on each unpaused update and raises events for drags, quarter
 * turns, hint and undo. The pointer path keeps state between frames: where the press began, the
 * last position, and whether this hold has already swiped or began on a widget. Swipes, keys and
 * the wheel all go through AddRotation, which drops the request while rotation is not allowed;
 * drags test the same flag themselves, while hint and undo ignore it.
 */
#include "board/InputManager.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "core/GameHooks.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

void InputManager::OnCreate() {
  BaseInputManager::OnCreate();
  const glm::ivec2 screen = Object().Graph().OwnerEngine().Input().ScreenSize();
  // Pixels, taken once at creation: a 1920 by 1080 screen gives 0.015 * 1080 = 16.2.
  dragThreshold_ = kDragThresholdFraction * static_cast<float>(std::min(screen.x, screen.y));
}

void InputManager::OnUpdate() {
  BaseInputManager::OnUpdate();
  // While the game is paused only the back key and Tab are delivered.
  if (const GameHooks& hooks = GameHooks::Of(Object().Graph()); hooks.GamePaused && hooks.GamePaused()) return;
  UpdatePointer();
  UpdateKeys();
}

void InputManager::UpdatePointer() {
  platform::Engine& engine = Object().Graph().OwnerEngine();
  const platform::InputService& input = engine.Input();
  const int swipes = engine.Prefs().GetInt(kDragGesturePreference, 1);
  if (input.TouchCount() > 1) return;

  const glm::vec2 pointer = input.PointerPosition();
  const bool held = input.GetPointerButton(0);
  const platform::WidgetSystem& widgets = engine.Widgets();
  if (input.GetPointerButtonDown(0)) {
    pressPosition_ = pointer;
    pressOnWidget_ = widgets.PointerCaptured() || widgets.BlocksPoint(pointer);
  }
  // A press on the interface (a button over the board, a scroll list) never turns the stack.
  if (held && (pressOnWidget_ || widgets.PointerCaptured())) return;
  if (!held) pressOnWidget_ = false;

  float dx = 0.0f;
  if (held && !swiped_) {
    // The first held frame only records the position. Measuring from the previous hold's last
    // point could pass for a swipe.
    if (!dragging_) {
      lastPosition_ = pointer;
      dragging_ = true;
      return;
    }
    dx = ToWorldSpace(pointer).x - ToWorldSpace(lastPosition_).x;
    // Swipes are tested before the drag threshold, on one frame's movement. With swipes off, the
    // same fast movement goes on as a drag.
    if (swipes == 1) {
      if (dx > GestureSpeed) {
        AddRotation({1.0f, 0.0f});
        swiped_ = true;
        return;
      }
      if (dx < -GestureSpeed) {
        AddRotation({-1.0f, 0.0f});
        swiped_ = true;
        return;
      }
    }
    lastPosition_ = pointer;
  }
  if (!held) {
    dragging_ = false;
    swiped_ = false;
  }
  if (dx != 0.0f && RotationAllowed && glm::distance(pointer, pressPosition_) > dragThreshold_) {
    // The sign is opposite to a swipe's: moving 0.4 units right sends -0.4, while a swipe right
    // requests +1.
    OnDragEvent.Invoke({-dx, 0.0f});
  }
}

void InputManager::UpdateKeys() {
  using platform::Key;
  platform::Engine& engine = Object().Graph().OwnerEngine();
  const platform::InputService& input = engine.Input();
  // The wheel over the interface scrolls the interface, not the stack (the interface is only
  // asked when the wheel turned).
  const float turned = input.WheelDelta();
  const float wheel = turned != 0.0f && engine.Widgets().BlocksPoint(input.PointerPosition()) ? 0.0f : turned;
  // A turn counts only after a frame at zero, so readings of 0, 1, 1, 0, 1 make two steps.
  const bool wheelStarts = lastWheelDelta_ == 0.0f;
  if (input.GetKeyDown(Key::A) || input.GetKeyDown(Key::Left) || (wheel < 0.0f && wheelStarts)) {
    AddRotation({-1.0f, 0.0f});
  } else if (input.GetKeyDown(Key::D) || input.GetKeyDown(Key::Right) || (wheel > 0.0f && wheelStarts)) {
    AddRotation({1.0f, 0.0f});
  }
  lastWheelDelta_ = wheel;
  if (input.GetKeyDown(Key::H)) OnHintKey.Invoke();
  if (input.GetKeyDown(Key::Z) && (input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl))) OnUndoKey.Invoke();
}

void InputManager::AddRotation(const glm::vec2& direction) {
  if (RotationAllowed) OnRotationRequestEvent.Invoke(direction);
}

glm::vec3 InputManager::ToWorldSpace(const glm::vec2& screen) const {
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return glm::vec3(0.0f);
  const float depth = glm::length(camera->Object().Position());
  return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

}  // namespace Velonti::Mosaro
