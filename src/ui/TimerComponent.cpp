/*
 * Keeps a clock text in step with a game timer and drives the bonus label through animation
 * states. Init stores the timer and starts the animation; the end of the start clip, or Init
 * itself when there is no animation, opens the gate that OnUpdate checks. From then on each update
 * moves the shown time toward the timer's and rewrites the text when it differs.
 */
#include "ui/TimerComponent.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {

std::string TimerComponent::FormatTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // In single precision, as the clock keeps its time: 59.99 stays 59.99.
  const float hundredths = std::ceil(seconds * 100.0f);
  // Rounding up comes before the split into minutes, so 59.995 becomes 6000 hundredths, then 60
  // seconds, and shows as "01:00".
  const long whole = static_cast<long>(hundredths / 100.0f);
  return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

void TimerComponent::OnCreate() {
  UIComponent::OnCreate();
  Animator = Object().GetComponent<platform::AnimationController>();
  _timeText = FindDialogPart<platform::TextWidget>(Object(), "TimeText", "a text");
  _timeBonusLabel = Object().GetComponentInChildren<TimeBonusLabel>(true);
  _bigIcon = FindDialogPart<platform::Image>(Object(), "BigIcon", "an image");
  SetTimeText(FormatTime(0.0f));
  if (Animator) {
    // Both handlers hold a bare pointer to this component, so OnDestroy has to unsubscribe them.
    clipEndedToken_ = Animator->ClipEnded.Subscribe([this](const std::string& state) {
      if (state == kStartState) AnimationCountupStart();
      if (state == kShowBonusState) ShowBonusAnimationDone();
    });
    stateEnteredToken_ = Animator->StateEntered.Subscribe([this](const std::string& state) { OnStateEntered(state); });
  }
}

void TimerComponent::OnStart() {
  if (!Enabled) UIComponent::OnStart();
}

void TimerComponent::OnDestroy() {
  if (Animator) {
    Animator->ClipEnded.Unsubscribe(clipEndedToken_);
    Animator->StateEntered.Unsubscribe(stateEnteredToken_);
  }
}

void TimerComponent::Init(GameTimer& timer) {
  Timer = &timer;
  if (_bigIcon) platform::RectTransform::Of(_bigIcon->Object()).anchoredPosition = {0.0f, 0.0f};
  if (Animator && !Animator->Graph().states.empty()) {
    Animator->SetBool(kStartedBool, true);
  } else {
    // Nothing will play the start: the clock follows the timer from now on.
    AnimationCountupStart();
  }
}

void TimerComponent::ShowBonusTime(float time, const std::string& reason) {
  if (_timeBonusLabel) _timeBonusLabel->Show(time, reason);
  if (!Animator) return;
  if (Animator->CurrentState() == kShowBonusState) Animator->SetTrigger(kHideBonusTrigger);
  Animator->SetTrigger(kShowBonusTrigger);
}

void TimerComponent::AnimationCountupStart() { _timeUpdateEnabled = true; }

void TimerComponent::ShowBonusAnimationDone() {}

void TimerComponent::OnStateEntered(const std::string& state) {
  // The bonus label is on screen exactly while the animation is in its bonus state.
  if (!_timeBonusLabel) return;
  _timeBonusLabel->Object().SetActive(state == kShowBonusState);
}

void TimerComponent::OnUpdate() {
  if (!Timer || !_timeUpdateEnabled) return;
  const float target = Timer->GetTimeToShow();
  // A falling clock gives a negative difference and is copied exactly. Only a rise of 0.2 s or
  // more is eased, by a tenth of the gap per update: from 10 toward 25 the next value is 11.5.
  if (target - _time < 0.2f) {
    _time = target;
  } else {
    _time += (target - _time) / 10.0f;
  }
  SetTimeText(FormatTime(_time));
}

void TimerComponent::SetTimeText(const std::string& text) {
  if (text == _currentTimeText && !_currentTimeText.empty()) return;
  _currentTimeText = text;
  if (_timeText) _timeText->SetText(text);
}

}  // namespace Velonti::Mosaro::UI
