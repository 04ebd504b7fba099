#pragma once
// The endless mode: a race against one clock over an endless row of puzzles. Every cleared
// puzzle adds time (less and less as the game goes on), matched time tiles add their seconds,
// every few speed-chain steps a special tile (time, gem or wild) is placed, gem pairs run the
// gem bonus and wild pairs clear the most common tile value. Only the clock ends the game; the
// score, the puzzles cleared and the speed chain then go to the leaderboards.
//
//   auto mode = BasicGameMode::Create<DashGameMode>(info, world);   // or info.CreateGameMode(world)
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "modes/BasicGameMode.h"
#include "modes/DashGameModeInfo.h"
#include "modes/SpecialTilesRules.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class GameController;

class DashGameMode : public BasicGameMode {
 public:
  // A lost speed chain longer than this plays the chain-loss sound.
  static constexpr int kChainLossSoundMinimum = 10;
  // From the tile after this many earned special tiles on, each one reports Consistency.
  static constexpr int kConsistencyTiles = 2;
  // Seconds on the clock that report HighFive.
  static constexpr float kHighFiveTime = 300.0f;

  explicit DashGameMode(DashGameModeInfo& info);
  ~DashGameMode() override;

  // The configuration.
  platform::Handle<DashGameModeInfo> gameInfo;
  // Special tiles earned in this game.
  int SpecialTilesEarned = 0;
  // The special tile draw, the effects carried to the next puzzle and the gem bonus.
  SpecialTilesRules& Specials() { return specials_; }
  const SpecialTilesRules& Specials() const { return specials_; }
  // The base record, and in the endless record the special tiles earned and a running gem
  // bonus's time.
  void FillSaveRecord(BasicModeProgress& record) const override;

  GameModeType ModeType() const override { return GameModeType::Dash; }
  // The base restore; then the earned count, and a gem bonus that was running resumes with its
  // seconds left once the restored board has been built.
  void UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) override;
  void StartGame() override;
  void ResetGame() override;
  void OnLevelStarted() override;
  void OnLevelLoaded() override;
  void OnLevelDone() override;
  void OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) override;
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;
  void OnTilesMatched(const TilesMatchInfo& matchInfo) override;
  void OnTimeAdded(float seconds, const std::string& reason) override;

  // The earned special tile of a speed-chain milestone.
  void OnSpeedBonusMilestone();

  // The name of the random stream that orders the puzzles after the catalogue's last one.
  static constexpr const char* kTopGradeStream = "endless.topGrade";
  // The catalogue position of the last puzzle drawn that way (none before the first).
  std::optional<std::size_t> LastTopGradePosition() const { return lastTopGrade_; }

 protected:
  void poolObjectsForMode() override;
  // The catalogue's level for the number; past its last one, a level of the highest difficulty
  // grade, in random order without a repeat until every one of them was played: the endless
  // game ends only by time.
  const Xml::Level* GetNextLevel() override;

 private:
  void ConnectScore();
  void ResumeGemBonusOnLoad(float seconds);
  void StopWaitingForLoad();

  const Xml::Level* NextTopGradeLevel();

  SpecialTilesRules specials_;
  // The catalogue positions of the top grade's levels still to come in this round.
  std::vector<std::size_t> topGradeDeck_;
  std::optional<std::size_t> lastTopGrade_;
  const Mosaro::ScoreController* listenedScore_ = nullptr;
  // The hub listener that resumes a saved gem bonus.
  platform::Handle<GameController> loadSource_;
  platform::EventToken loadToken_;
  bool waitingForLoad_ = false;
};

}  // namespace Velonti::Mosaro
