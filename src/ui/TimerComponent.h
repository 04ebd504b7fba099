#pragma once
// The clock of the heads-up display: "mm:ss" of the timer's time to show, counting up softly
// after added time, and the time-bonus label played by its animation. Its animation
// (Animations/HudTimer) starts with the bool "started"; when the start clip ends the clock
// begins to follow the timer (AnimationCountupStart). Without an animation it follows at once.
#include <string>

#include "core/GameTimer.h"
#include "platform/anim/AnimationController.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextWidget.h"
#include "ui/TimeBonusLabel.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class TimerComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "TimerComponent";
  // The animation's names.
  static constexpr const char* kStartedBool = "started";
  static constexpr const char* kShowBonusTrigger = "show_bonus";
  static constexpr const char* kHideBonusTrigger = "hide_bonus";
  static constexpr const char* kShowBonusState = "timer_show_bonus";
  // The state whose clip ends at the moment the clock starts counting.
  static constexpr const char* kStartState = "timer_start";

  platform::Handle<GameTimer> Timer;  // the mode's clock
  platform::Handle<platform::AnimationController> Animator;
  float _time = 0.0f;
  platform::Handle<platform::TextWidget> _timeText;      // child "TimeText"
  platform::Handle<TimeBonusLabel> _timeBonusLabel;      // first among the children
  platform::Handle<platform::Image> _bigIcon;            // child "BigIcon"
  bool _timeUpdateEnabled = false;
  std::string _currentTimeText;

  // Seconds rounded up to the hundredth, as "mm:ss" (seconds truncated, minutes within the hour).
  static std::string FormatTime(float seconds);

  void Init(GameTimer& timer);
  void ShowBonusTime(float time, const std::string& reason);
  void AnimationCountupStart();
  void ShowBonusAnimationDone();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetTimeText(const std::string& text);
  void OnStateEntered(const std::string& state);

  platform::EventToken clipEndedToken_;
  platform::EventToken stateEnteredToken_;
};

}  // namespace Velonti::Mosaro::UI
