#pragma once
// The clock of one game. It counts the seconds played, optionally against a time limit,
// announces the last ten seconds and the moment the time is up, takes added (or removed) time
// with a reason, and drives short one-shot countdowns (sub-timers) that advance only while the
// clock runs. It has no clock of its own: the owning mode calls Tick once per frame with its
// world's clock, and the step is that frame's game time.
#include <memory>
#include <string>
#include <vector>
#include <functional>

#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace platform {
class Clock;
}

namespace Velonti::Mosaro {

class GameTimer : public platform::Tracked {
 public:
  // A one-shot countdown carried by the game clock.
  class SubTimer {
   public:
    // Inactive, without a callback.
    explicit SubTimer(float duration) : StartTime(duration), Time(duration) {}

    // Back to the full duration; the active flag stays as it is.
    void Reset() { Time = StartTime; }

    float StartTime;              // the duration it was made with
    float Time;                   // seconds left
    std::function<void()> OnTime;  // called once when Time reaches zero or below; may be empty
    bool Active = false;          // only active sub-timers count down
  };
  using SubTimerRef = std::shared_ptr<SubTimer>;

  // Reasons passed with added time.
  static constexpr const char* TIME_ADD_REASON_BONUS = "bonused_time";
  static constexpr const char* TIME_ADD_REASON_AD = "ads_show_time";
  static constexpr const char* TIME_ADD_REASON_LEVEL_PASSED = "level_passed_time";

  // A limit of 0 makes an unlimited clock that counts up.
  explicit GameTimer(float timeLimit);
  // A restored game: the seconds already counted against the limit come back.
  GameTimer(float timeLimit, float timeSinceStart);
  GameTimer(const GameTimer&) = delete;
  GameTimer& operator=(const GameTimer&) = delete;

  void StartTimer() { stopped_ = false; }
  void StopTimer() { stopped_ = true; }
  void PauseTimer() { paused_ = true; }
  void ResumeTimer() { paused_ = false; }
  // Clears both flags and both counters; the countdown memory and the sub-timers stay. The
  // start time is the clock's time now.
  void ResetTimer(const platform::Clock& clock);

  // A positive amount gives the player more time (lowers TimeSinceStart); no clamping.
  void AddTime(float seconds, const std::string& reason);

  // Time left (never below 0) on a limited clock, the counted-up time on an unlimited one.
  float GetTimeToShow() const;
  // GetTimeToShow as "mm:ss" (minutes within the hour, fractions of a second dropped).
  std::string GetFormattedTime() const;

  // A new active sub-timer of the given duration, appended to the list.
  SubTimerRef AddSubTimer(float duration, std::function<void()> onTime);
  // Appends a sub-timer as it is (it must be active to count down). One already in the list is
  // not appended a second time.
  void AddSubTimer(const SubTimerRef& subTimer);
  // Takes a sub-timer out of the list, inactive and without its callback; one that is not in
  // the list (or an empty reference) is left alone.
  void RemoveSubTimer(const SubTimerRef& subTimer);

  // The per-frame step: clocks, sub-timer expiries, countdown notice, time-up.
  void Tick(const platform::Clock& clock);

  float TimeSinceStart() const { return timeSinceStart_; }
  float TotalTime() const { return totalTime_; }
  bool Paused() const { return paused_; }
  bool Stopped() const { return stopped_; }
  bool IsLimited() const { return isLimited_; }
  float TimeLimit() const { return timeLimit_; }
  float StartTime() const { return startTime_; }
  const std::vector<SubTimerRef>& SubTimers() const { return subTimers_; }

  // Once, when a limited clock's time left reaches zero or less (the clock is already stopped).
  platform::Event<> OnTimeIsUpAction;
  // Whole seconds left, when between 0 and 10 and different from the last one announced.
  platform::Event<int> OnCountdownAction;
  // Seconds added (negative: taken away) and the reason, after the time was applied.
  platform::Event<float, const std::string&> OnTimeAddedAction;

 private:
  void AdvanceSubTimers(float dt);

  float timeSinceStart_ = 0.0f;
  float totalTime_ = 0.0f;
  float startTime_ = 0.0f;
  float timeLimit_;
  bool isLimited_;
  bool paused_ = false;
  bool stopped_ = true;
  bool ticking_ = false;
  int lastCountdownValue_ = 0;
  std::vector<SubTimerRef> subTimers_;
  std::vector<SubTimerRef> walk_;  // the list as it was when a step began
};

}  // namespace Velonti::Mosaro
