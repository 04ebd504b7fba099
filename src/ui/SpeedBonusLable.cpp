/*
 * Puts up a bonus label at a world position and takes it down after a delay. Show activates the
 * object, writes the text, moves the anchors and starts HideLater, which deactivates the object
 * again.
 */
#include "ui/SpeedBonusLable.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

void SpeedBonusLable::OnCreate() {
  _valueText = FindDialogPart<platform::TextWidget>(Object(), "ValueText", "a text");
  _titleText = FindDialogPart<platform::TextWidget>(Object(), "Title", "a text");
  _rectTransform = &platform::RectTransform::Of(Object());
  _animator = Object().GetComponent<platform::AnimationController>();
}

void SpeedBonusLable::OnStart() {
  if (_titleText) _titleText->SetText(HudLocalized("SpeedMatch_Title"));
  // Show may run before the first frame; shown_ then keeps this from hiding a label that is
  // already up.
  if (!shown_) Object().SetActive(false);
}

void SpeedBonusLable::Show(int speedBonus, const glm::vec3& worldPosition) {
  shown_ = true;
  Object().SetActive(true);
  if (_valueText) _valueText->SetText(std::to_string(speedBonus) + "X");
  if (const platform::Camera* camera = platform::Camera::Main()) {
    const glm::vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    // A viewport point is a fraction of the camera's view, so using it for both anchors pins the
    // label there: (0.5, 0.5) is the middle.
    _rectTransform->anchoredPosition = {0.0f, 0.0f};
    _rectTransform->anchorMin = {viewport.x, viewport.y};
    _rectTransform->anchorMax = {viewport.x, viewport.y};
  }
  // Ends the countdown of an earlier bonus. With bonuses at 0 s and 1.5 s the label hides at 3.5
  // s, not at 2 s.
  StopAllRoutines();
  StartRoutine(HideLater());
  if (_animator) {
    if (_animator->CurrentState() == "label_show") _animator->SetTrigger("Hide");
    _animator->SetTrigger("Show");
  }
}

platform::Routine SpeedBonusLable::HideLater() {
  co_await platform::WaitSeconds{kShowTime};
  Object().SetActive(false);
}

}  // namespace Velonti::Mosaro::UI
