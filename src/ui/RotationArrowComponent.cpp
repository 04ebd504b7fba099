/*
 * Places a rotation arrow, shows or hides it by game mode and turns a press into a rotation
 * request. Init settles visibility and position, and OnPointerDown passes the direction to the
 * input manager. A press sends one request however long it is held, since OnPointerUp only clears
 * the flag.
 */
#include "ui/RotationArrowComponent.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "board/InputManager.h"
#include "modes/BasicGameMode.h"
#include "modes/TutorialGameMode.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

void RotationArrowComponent::OnCreate() {
  UIComponent::OnCreate();
  helpImage_ = Object().FindChild("HelpImage");
}

void RotationArrowComponent::Init(BasicGameMode* gameMode, bool left) {
  // The tutorial shows the arrows itself when its rotation lesson begins.
  if (dynamic_cast<TutorialGameMode*>(gameMode)) {
    Disable();
  } else {
    Enable();
  }
  // Done for a disabled arrow too, so it is already in place when the tutorial shows it.
  if (Transform) Transform->anchoredPosition = GetTargetAnchoredPosition(left);
}

glm::vec2 RotationArrowComponent::GetTargetAnchoredPosition(bool left) {
  const UIManager& ui = UIManager::Instance();
  float x = kTargetXFraction * ui.GetReferencedResolution().x;
  // A narrow window (portrait) keeps the arrows on the screen, at its sides.
  if (const platform::Canvas* canvas = ui.GetRootCanvas()) {
    const float half = platform::RectTransform::Of(canvas->Object()).LocalRect().Size().x * 0.5f;
    // With a reference width of 1920, x is 480; a canvas 1000 wide limits it to 500 - 116 = 384.
    // The floor of 0 keeps the arrows from swapping sides on a very narrow canvas, and one without
    // width leaves x alone.
    if (half > 0.0f) x = std::max(0.0f, std::min(x, half - kEdgeClearance));
  }
  return {left ? -x : x, kTargetY};
}

void RotationArrowComponent::SetHelpEnabled(bool enabled) {
  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  if (device.IsAndroid() || device.IsIOS()) return;
  if (platform::SceneObject* help = helpImage_.Get()) help->SetActive(enabled);
}

void RotationArrowComponent::OnPointerDown(const platform::WidgetPointerEvent&) {
  Pressed = true;
  InputManager* input = InputManager::Instance();
  if (!input) {
    platform::log::Warning("Rotation arrow '{}': the scene has no game input manager", Object().Name());
    return;
  }
  const float length = glm::length(Force);
  // A Force of (3, 4) is sent as (0.6, 0.8); a zero one goes out unchanged, as it cannot be
  // normalised.
  input->AddRotation(length > 0.0f ? Force / length : Force);
}

void RotationArrowComponent::OnPointerUp(const platform::WidgetPointerEvent&) { Pressed = false; }

}  // namespace Velonti::Mosaro::UI
