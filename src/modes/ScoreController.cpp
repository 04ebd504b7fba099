/*
 * Turns each matched pair into points by way of Score, which both ScoreMatch overloads end in.
 * Score moves the speed chain first, then the run of equal values, then the lightning list, and
 * only then computes the points from the updated counters. The speed and lightning windows are
 * sub-timers whose end calls back into this class to drop a chain or empty the list. Chains and
 * RestoreChains copy the state out and back for an undo, leaving the lightning list alone.
 */
#include "modes/ScoreController.h"

#include <algorithm>
#include <cstdint>
#include <limits>


namespace Velonti::Mosaro {
namespace {

using SocialServices::MosaroAchievements;

// Score costs come from content: a sum that does not fit stays at the end of the range.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

ScoreController::ScoreController(GameTimer& timer, float speedBonusDeltaTime, int speedBonusMilestone)
    : timer_(timer),
      speedBonusDeltaTime_(speedBonusDeltaTime),
      speedBonusMilestone_(speedBonusMilestone) {}

ScoreController::ScoreController(GameTimer& timer, const ScoreProgress& progress, float speedBonusDeltaTime,
                                 int speedBonusMilestone)
    : ScoreController(timer, speedBonusDeltaTime, speedBonusMilestone) {
  SetScore(progress.Score);
  speedBonusCounter_ = progress.SpeedBonusCounter;
  // The last matched value is not part of the save and stays at -1, so the first match of an
  // ordinary tile value after a restore starts a new run at 1.
  multyMatchCounter_ = progress.MultyMatchCounter;
  totalMultiMatchBonusChain_ = progress.TotalMultiMatchChain;
  totalSpeedBonusChain_ = progress.TotalSpeedBonusChain;
  highestScore_ = progress.HighestScore;
}

void ScoreController::SetScore(int value) {
  score_ = value;
  OnScoreChange.Invoke(score_);
}

ScoredMatch ScoredMatch::From(const TilesMatchInfo& match) {
  const Tile* first = match.FirstTile.Get();
  const Tile* second = match.SecondTile.Get();
  return {first ? first->Value : 0, first && first->Type() == TileType::SpecialGemReplaced,
          first ? first->ScoreCost() : 0, second ? second->ScoreCost() : 0, match.ManualMatch};
}

void ScoreController::ScoreMatch(const TilesMatchInfo& match) { Score(ScoredMatch::From(match), match); }

void ScoreController::ScoreMatch(const ScoredMatch& match) {
  Score(match, TilesMatchInfo(nullptr, nullptr, match.manual));
}

void ScoreController::Score(const ScoredMatch& match, const TilesMatchInfo& pair) {
  UpdateSpeedChain();
  OnSpeedBonus.Invoke(speedBonusCounter_);
  OnSpeedBonusTilesInfo.Invoke(speedBonusCounter_, pair);

  UpdateMultiMatch(match);
  OnMultyMatch.Invoke(multyMatchCounter_);
  // Stored only after UpdateMultiMatch, which compares the new value with the previous one.
  lastMatchValue_ = match.firstValue;

  UpdateLightning(match.firstValue);

  // A controller that was never reset starts its chain at 0.
  if (speedBonusCounter_ == 0) speedBonusCounter_ = 1;

  const int64_t cost = int64_t{match.firstScoreCost} + match.secondScoreCost;
  // A run counts only from its second match. With two costs of 10 and a speed counter of 3, a run
  // of 1 gives 20 * 3 = 60 points, and a run of 2 gives 20 * (3 + 2) = 100.
  const int64_t multiplier = int64_t{speedBonusCounter_} + (multyMatchCounter_ > 1 ? multyMatchCounter_ : 0);
  const int points = ClampToInt(cost * multiplier);
  SetScore(ClampToInt(int64_t{score_} + points));
  // Compares the points of this one match, not the total score.
  if (points > highestScore_) highestScore_ = points;
}

void ScoreController::UpdateSpeedChain() {
  // A match inside the window restarts it and lengthens the chain; any other match opens a new
  // window and leaves the counter alone. On a fresh controller the first match therefore reports
  // 0, is raised to 1 for its points, and a second one in time makes 2.
  if (speedWindow_ && speedWindow_->Active) {
    speedWindow_->Reset();
    ++speedBonusCounter_;
    ++totalSpeedBonusChain_;
    // A milestone of 0 or less turns the event off and keeps the remainder from dividing by zero.
    // With 5 it is raised at 5, 10, 15 and so on, before this match has been scored.
    if (speedBonusMilestone_ > 0 && speedBonusCounter_ % speedBonusMilestone_ == 0) {
      OnSpeedBonusMilestoneEvent.Invoke();
    }
    // The counter grows by one at a time, so testing for equality reports each achievement once
    // per chain, not at every later step.
    if (speedBonusCounter_ == 150) {
      OnAchievementEarned.Invoke(MosaroAchievements::Supersonic);
    } else if (speedBonusCounter_ == 30) {
      OnAchievementEarned.Invoke(MosaroAchievements::Nimble);
    }
    return;
  }
  speedWindow_ = timer_.AddSubTimer(speedBonusDeltaTime_, platform::Bind(this, &ScoreController::SpeedBonusLoss));
}

void ScoreController::UpdateMultiMatch(const ScoredMatch& match) {
  if (match.firstValue != lastMatchValue_ || match.firstIsGemReplacement) {
    const int old = multyMatchCounter_;
    multyMatchCounter_ = 1;
    // Remembers that a run of at least two has just been broken. For the values 3, 3, 7, 7 the
    // first 7 sets the flag and the second 7 earns BackToBack; for 3, 7, 7 it stays unset.
    secondPairCandidate_ = old > 1;
    return;
  }
  ++multyMatchCounter_;
  ++totalMultiMatchBonusChain_;
  if (secondPairCandidate_ && IsCollectionMode && IsCollectionMode()) {
    OnAchievementEarned.Invoke(MosaroAchievements::BackToBack);
    secondPairCandidate_ = false;
  }
}

void ScoreController::UpdateLightning(int value) {
  // The first match opens the window and later ones do not extend it, so all the different values
  // must fall within that one span. A repeated value is simply ignored.
  if (!lightningWindow_) {
    lightningWindow_ = timer_.AddSubTimer(LIGHTNING_WINDOW_TIME, platform::Bind(this, &ScoreController::StopLightning));
  }
  if (std::find(tilesID.begin(), tilesID.end(), value) != tilesID.end()) return;
  tilesID.push_back(value);
  if (static_cast<int>(tilesID.size()) == LIGHTNING_VALUES_COUNT) {
    // Cleared before the event, so the next match begins a new list and window.
    StopLightning();
    OnAchievementEarned.Invoke(MosaroAchievements::LightningMatch);
  }
}

void ScoreController::SpeedBonusLoss() {
  // The event goes out before the reset, as listeners are to get the length of the lost chain.
  OnSpeedBonusLoss.Invoke(speedBonusCounter_);
  speedBonusCounter_ = 1;
}

void ScoreController::StopLightning() {
  tilesID.clear();
  timer_.RemoveSubTimer(lightningWindow_);
  lightningWindow_.reset();
}

ScoreChains ScoreController::Chains() const {
  return {score_,
          highestScore_,
          speedBonusCounter_,
          multyMatchCounter_,
          totalSpeedBonusChain_,
          totalMultiMatchBonusChain_,
          lastMatchValue_,
          secondPairCandidate_,
          speedWindow_ && speedWindow_->Active};
}

void ScoreController::RestoreChains(const ScoreChains& chains) {
  highestScore_ = chains.HighestScore;
  speedBonusCounter_ = chains.SpeedBonusCounter;
  multyMatchCounter_ = chains.MultyMatchCounter;
  totalSpeedBonusChain_ = chains.TotalSpeedBonusChain;
  totalMultiMatchBonusChain_ = chains.TotalMultiMatchBonusChain;
  lastMatchValue_ = chains.LastMatchValue;
  secondPairCandidate_ = chains.SecondPairCandidate;
  if (!chains.SpeedWindowRunning && speedWindow_ && speedWindow_->Active) {
    // Closed without a loss: the chain it would have lost is the one just put back.
    timer_.RemoveSubTimer(speedWindow_);
  }
  // The events come last, so their listeners already find the restored counters and highest award.
  SetScore(chains.Score);
  OnSpeedBonus.Invoke(speedBonusCounter_);
}

void ScoreController::ResetScores() {
  SetScore(0);
  totalMultiMatchBonusChain_ = 0;
  speedBonusCounter_ = 1;
  multyMatchCounter_ = 1;
  totalSpeedBonusChain_ = 0;
  // With -1, as before any match, the next ordinary tile value starts a new run.
  lastMatchValue_ = -1;
  StopLightning();
}

}  // namespace Velonti::Mosaro
