#pragma once
// Turns matched pairs into points and keeps the chains the game rewards: the speed-bonus chain
// (matches within SpeedBonusDeltaTime of each other raise the multiplier), the multi-match run
// (consecutive matches of the same tile value) and the lightning match (five different values
// within 2 s). The windows are sub-timers of the game clock, so a pause freezes every chain.
#include <functional>
#include <memory>
#include <vector>

#include "core/GameTimer.h"
#include "board/TilesMatchInfo.h"
#include "modes/ScoredMatch.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {

// The score part of a saved game.
struct ScoreProgress {
  int Score = 0;
  int SpeedBonusCounter = 0;
  int MultyMatchCounter = 0;
  int TotalMultiMatchChain = 0;
  int TotalSpeedBonusChain = 0;
  int HighestScore = 0;
};

// What a match changed in the score and its chains, taken just before it: an undo puts it back.
struct ScoreChains {
  int Score = 0;
  int HighestScore = 0;
  int SpeedBonusCounter = 0;
  int MultyMatchCounter = 0;
  int TotalSpeedBonusChain = 0;
  int TotalMultiMatchBonusChain = 0;
  int LastMatchValue = -1;
  bool SecondPairCandidate = false;
  bool SpeedWindowRunning = false;  // whether the next match would have extended the chain
};

// Tracked: the clock windows reach it through handles and do nothing once it has gone.
class ScoreController : public platform::Tracked {
 public:
  static constexpr float LIGHTNING_WINDOW_TIME = 2.0f;
  static constexpr int LIGHTNING_VALUES_COUNT = 5;

  // A fresh controller: every counter at 0, no previous match.
  ScoreController(GameTimer& timer, float speedBonusDeltaTime, int speedBonusMilestone);
  // A restored game: score and chains come back from the save; no window is restored.
  ScoreController(GameTimer& timer, const ScoreProgress& progress, float speedBonusDeltaTime,
                  int speedBonusMilestone);
  ScoreController(const ScoreController&) = delete;
  ScoreController& operator=(const ScoreController&) = delete;

  // Scores one matched pair, whether the player or an effect matched it.
  void ScoreMatch(const TilesMatchInfo& match);
  // The same for a pair given by its facts alone (OnSpeedBonusTilesInfo then carries no tiles).
  void ScoreMatch(const ScoredMatch& match);
  // A restart: score and chains back to the start; HighestScore and BestScore stay.
  void ResetScores();
  // The score and chains as they are now, and back to them (an undo of the matches since): the
  // speed window a taken-back match opened is closed again; a running one runs on. Raises
  // OnScoreChange and OnSpeedBonus with the restored values. The lightning window is left as
  // it is: an achievement it reported stays reported.
  ScoreChains Chains() const;
  void RestoreChains(const ScoreChains& chains);
  // Called by the mode every frame; there is nothing to do.
  void Tick() {}

  int Score() const { return score_; }
  void SetScore(int value);
  int BestScore() const { return bestScore_; }
  void SetBestScore(int value) { bestScore_ = value; }
  int HighestScore() const { return highestScore_; }
  float SpeedBonusDeltaTime() const { return speedBonusDeltaTime_; }
  int SpeedBonusCounter() const { return speedBonusCounter_; }
  int SpeedBonusMilestone() const { return speedBonusMilestone_; }
  int MultyMatchCounter() const { return multyMatchCounter_; }
  int TotalSpeedBonusChain() const { return totalSpeedBonusChain_; }
  int TotalMultiMatchBonusChain() const { return totalMultiMatchBonusChain_; }
  GameTimer& Timer() const { return timer_; }

  // Whether the running game mode is the collection mode (BackToBack is earned only there).
  // Set by the mode framework; empty means no.
  std::function<bool()> IsCollectionMode;

  // An achievement the play earned (Nimble, Supersonic, BackToBack, LightningMatch), complete
  // at once; the mode hands it on to the games service.
  platform::Event<SocialServices::MosaroAchievements> OnAchievementEarned;

  // For every match, after the speed chain was updated, and after RestoreChains: SpeedBonusCounter.
  platform::Event<int> OnSpeedBonus;
  // Right after OnSpeedBonus: SpeedBonusCounter and the matched pair.
  platform::Event<int, const TilesMatchInfo&> OnSpeedBonusTilesInfo;
  // When a chain step makes SpeedBonusCounter a whole multiple of SpeedBonusMilestone.
  platform::Event<> OnSpeedBonusMilestoneEvent;
  // For every match, after the multi-match run was updated: MultyMatchCounter.
  platform::Event<int> OnMultyMatch;
  // On every assignment of Score: the new score.
  platform::Event<int> OnScoreChange;
  // When a speed window runs out: the SpeedBonusCounter that was lost.
  platform::Event<int> OnSpeedBonusLoss;

 private:
  void UpdateSpeedChain();
  void UpdateMultiMatch(const ScoredMatch& match);
  void Score(const ScoredMatch& facts, const TilesMatchInfo& match);
  void UpdateLightning(int value);
  void SpeedBonusLoss();
  void StopLightning();

  GameTimer& timer_;
  int score_ = 0;
  int bestScore_ = 0;
  int highestScore_ = 0;
  float speedBonusDeltaTime_;
  int speedBonusCounter_ = 0;
  int speedBonusMilestone_;
  int multyMatchCounter_ = 0;
  int totalSpeedBonusChain_ = 0;
  int totalMultiMatchBonusChain_ = 0;
  int lastMatchValue_ = -1;
  GameTimer::SubTimerRef speedWindow_;
  bool secondPairCandidate_ = false;
  std::vector<int> tilesID;
  GameTimer::SubTimerRef lightningWindow_;
};

}  // namespace Velonti::Mosaro
