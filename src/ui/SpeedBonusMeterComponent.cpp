/*
 * Draws a bar that glides toward the ratio of the current speed chain to its goal. Connect
 * subscribes to a score controller, whose events reach SetProgress; that sets the number at once
 * but only a target for the bar. OnUpdate then eases the bar, thumb and particles toward the
 * target.
 */
#include "ui/SpeedBonusMeterComponent.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {
namespace {

// A missing child is logged and gives null, and the code using the stored handles checks for that.
platform::RectTransform* SpeedMeterRect(platform::SceneObject& meter, std::string_view path) {
  platform::SceneObject* child = meter.FindChild(path);
  if (!child) {
    platform::log::Error("Speed-chain meter '{}' has no '{}'", meter.Name(), path);
    return nullptr;
  }
  return &platform::RectTransform::Of(*child);
}

}  // namespace

void SpeedBonusMeterComponent::OnCreate() {
  UIComponent::OnCreate();
  TopBackground = SpeedMeterRect(Object(), "TopMask/TopBackground");
  TopMaskTransform = SpeedMeterRect(Object(), "TopMask");
  ThumbTransform = SpeedMeterRect(Object(), "ThumbHolder/Thumb");
  NumberText = FindDialogPart<platform::TextWidget>(Object(), "NumberHolder", "a text", true);
  if (ThumbTransform) _thumbParticles = ThumbTransform->Object().GetComponentInChildren<platform::ParticleSystem>(true);
}

void SpeedBonusMeterComponent::OnStart() {
  // Connect may enable the meter before its first frame; the base start is then skipped.
  if (!Enabled) UIComponent::OnStart();
}

void SpeedBonusMeterComponent::Init(BasicGameMode&) {
  Disconnect();
  Disable();
}

void SpeedBonusMeterComponent::Connect(ScoreController& scoreController, int goalBonus) {
  // Dropping the earlier subscriptions first keeps a repeated Connect from handling one bonus
  // twice.
  Disconnect();
  Enable();
  _goalBonus = goalBonus;
  SetProgress(0, _goalBonus);
  connected_ = &scoreController;
  const platform::Handle<SpeedBonusMeterComponent> self(this);
  bonusToken_ = scoreController.OnSpeedBonus.Subscribe([self](int bonus) {
    if (self) self->SetProgress(bonus, self->_goalBonus);
  });
  lossToken_ = scoreController.OnSpeedBonusLoss.Subscribe([self](int) {
    if (self) self->SetProgress(0, self->_goalBonus);
  });
}

void SpeedBonusMeterComponent::Disconnect() {
  // If the controller is already gone, its events went with it and there is nothing to
  // unsubscribe.
  if (ScoreController* connected = connected_.Get()) {
    connected->OnSpeedBonus.Unsubscribe(bonusToken_);
    connected->OnSpeedBonusLoss.Unsubscribe(lossToken_);
  }
  connected_.Reset();
}

void SpeedBonusMeterComponent::SetProgress(int current, int total) {
  // A chain of 3 toward a goal of 12 gives 0.25; a goal of zero or less gives 0 instead of a
  // division by zero.
  _targetProgress = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
  if (NumberText) NumberText->SetText(std::to_string(current));
}

void SpeedBonusMeterComponent::OnUpdate() {
  // Each update covers a tenth of the remaining gap: from 0 toward 0.5 the bar goes to 0.05, then
  // 0.095.
  _currentProgress += (_targetProgress - _currentProgress) / 10.0f;
  if (!TopBackground) return;
  // The full width comes from the background, not from the mask that is resized below. At width
  // 200 and progress 0.25 the mask is 50 wide, the thumb sits at 50 and the particle rate is 13.5.
  const float width = TopBackground->Size().x;
  if (TopMaskTransform) TopMaskTransform->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, width * _currentProgress);
  if (ThumbTransform) ThumbTransform->anchoredPosition = {width * _currentProgress, 0.0f};
  if (_thumbParticles) _thumbParticles->rate = _currentProgress * 50.0f + 1.0f;
}

}  // namespace Velonti::Mosaro::UI
