#pragma once
// A special tile carrying time; a matched pair adds its remaining time to the game clock. Its
// remaining time counts down on a sub-timer of the current mode's clock (so only while that clock
// runs) and is shown as "m:ss" on every text label among the tile's children.
#include <functional>
#include <vector>

#include "board/SpecialTile.h"
#include "core/GameTimer.h"
#include "platform/render/TextLabel.h"

namespace Velonti::Mosaro {

class TimeTile : public SpecialTile {
 public:
  static constexpr const char* kTypeName = "TimeTile";

  TileType Type() const override { return TileType::SpecialTime; }
  int32_t SpecialValue() const override { return 101; }

  void SetTime(float seconds) { remainingTime = seconds; }
  float GetTimeBonus() const { return remainingTime; }

  // Finds the text labels among the children.
  void OnCreate() override;
  // A time tile still without time takes the BonusTime of its style; then its countdown starts
  // on the current mode's clock.
  void Init() override;
  // Follows the countdown and shows it on the labels.
  void OnUpdate() override;
  void OnDestroy() override;
  void OnAnimationDestroyDone() override;
  // Removes the labels and the "Particles" child.
  void PrepareToPreview() override;

  const GameTimer::SubTimerRef& SubTimer() const { return subTimer; }
  // The clock of the game mode in play (GameHooks::ModeClock), or none when no game runs:
  // without one the tile keeps its time.
  GameTimer* ModeClock() const;
  // The labels show the remaining time as "m:ss".
  void UpdateLabels();

 protected:
  float remainingTime = 0.0f;
  GameTimer::SubTimerRef subTimer;
  std::vector<platform::Handle<platform::TextLabel>> labels;

 private:
  // Ends the countdown: inactive (the clock drops it at its next step), and out of the clock's
  // list at once when that clock is still the one in play.
  void ReleaseSubTimer();
  // The clock the countdown was added to; only compared, never used (it may be gone).
  const GameTimer* subTimerClock_ = nullptr;
};

}  // namespace Velonti::Mosaro
