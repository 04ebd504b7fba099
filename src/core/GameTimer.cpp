#include "core/GameTimer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/scene/Clock.h"

namespace Velonti::Mosaro {

GameTimer::GameTimer(float timeLimit) : timeLimit_(timeLimit), isLimited_(timeLimit != 0.0f) {}

GameTimer::GameTimer(float timeLimit, float timeSinceStart) : GameTimer(timeLimit) {
  timeSinceStart_ = timeSinceStart;
}

void GameTimer::ResetTimer(const platform::Clock& clock) {
  startTime_ = static_cast<float>(clock.Time());
  paused_ = false;
  stopped_ = false;
  timeSinceStart_ = 0.0f;
  totalTime_ = 0.0f;
}

void GameTimer::AddTime(float seconds, const std::string& reason) {
  timeSinceStart_ -= seconds;
  OnTimeAddedAction.Invoke(seconds, reason);
}

float GameTimer::GetTimeToShow() const {
  if (!isLimited_) return timeSinceStart_;
  return std::max(0.0f, timeLimit_ - timeSinceStart_);
}

std::string GameTimer::GetFormattedTime() const {
  const double value = GetTimeToShow();
  if (!std::isfinite(value)) return "00:00";
  // Whole seconds, fractions dropped (towards zero); minutes within the hour.
  const double whole = std::floor(std::fabs(value));
  const int seconds = static_cast<int>(std::fmod(whole, 60.0));
  const int minutes = static_cast<int>(std::fmod(std::floor(whole / 60.0), 60.0));
  // Only an unlimited clock that was given more time than it counted shows a negative value.
  const char* sign = value < 0.0 && whole >= 1.0 ? "-" : "";
  return fmt::format("{}{:02}:{:02}", sign, minutes, seconds);
}

GameTimer::SubTimerRef GameTimer::AddSubTimer(float duration, std::function<void()> onTime) {
  auto subTimer = std::make_shared<SubTimer>(duration);
  subTimer->OnTime = std::move(onTime);
  subTimer->Active = true;
  subTimers_.push_back(subTimer);
  return subTimer;
}

void GameTimer::AddSubTimer(const SubTimerRef& subTimer) {
  if (!subTimer) return;
  // Listed twice it would count down twice as fast.
  if (std::find(subTimers_.begin(), subTimers_.end(), subTimer) != subTimers_.end()) return;
  subTimers_.push_back(subTimer);
}

void GameTimer::RemoveSubTimer(const SubTimerRef& subTimer) {
  if (!subTimer) return;
  const auto it = std::find(subTimers_.begin(), subTimers_.end(), subTimer);
  if (it == subTimers_.end()) return;
  subTimer->OnTime = nullptr;
  subTimer->Active = false;
  subTimers_.erase(it);
}

void GameTimer::Tick(const platform::Clock& clock) {
  if (stopped_ || paused_) return;

  const float dt = clock.DeltaTime();
  timeSinceStart_ += dt;
  totalTime_ += dt;

  AdvanceSubTimers(dt);

  if (!isLimited_) return;

  const float left = timeLimit_ - timeSinceStart_;
  const float whole = std::floor(left);
  if (whole >= 0.0f && whole <= 10.0f && static_cast<int>(whole) != lastCountdownValue_) {
    lastCountdownValue_ = static_cast<int>(whole);
    OnCountdownAction.Invoke(lastCountdownValue_);
  }
  if (left <= 0.0f) {
    stopped_ = true;
    OnTimeIsUpAction.Invoke();
  }
}

void GameTimer::AdvanceSubTimers(float dt) {
  // A callback may remove sub-timers (its own included) or add new ones: the walk goes over the
  // list as it was when the step began, last entry first, and skips whatever was removed since.
  // Sub-timers added during the walk start counting in the next step.
  if (ticking_) return;
  struct Walking {
    GameTimer& timer;
    explicit Walking(GameTimer& t) : timer(t) { timer.ticking_ = true; }
    ~Walking() {
      timer.walk_.clear();
      timer.ticking_ = false;
    }
  } walking(*this);
  walk_.assign(subTimers_.begin(), subTimers_.end());
  for (size_t i = walk_.size(); i-- > 0;) {
    SubTimer& subTimer = *walk_[i];
    if (!subTimer.Active) continue;
    subTimer.Time -= dt;
    if (subTimer.Time > 0.0f) continue;
    // Inactive before the callback runs, so the callback may re-arm it (Reset, Active = true).
    subTimer.Active = false;
    if (subTimer.OnTime) {
      // A copy: the callback may clear the sub-timer's own (RemoveSubTimer) while it runs.
      const std::function<void()> onTime = subTimer.OnTime;
      onTime();
    }
  }
  std::erase_if(subTimers_, [](const SubTimerRef& s) { return !s->Active; });
}

}  // namespace Velonti::Mosaro
