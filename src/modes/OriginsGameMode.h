#pragma once
// The collection mode: the puzzles of one set, in fixed order, against one clock. Clearing the
// last puzzle wins the set; the time left then earns up to three stars. When the time runs out
// the player may watch a rewarded video for extra time. The next puzzle loads when the
// level-passed display has finished (ContinueLoadLevel).
//
//   auto mode = BasicGameMode::Create<OriginsGameMode>(info, world);   // or info.CreateGameMode(world)
#include <memory>

#include "modes/BasicGameMode.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class OriginsGameMode : public BasicGameMode {
 public:
  // The message of the extra-time offer (a localization key).
  static constexpr const char* kTimeInBottleMessage = "TimeInABottle_Message";
  // A lost speed chain longer than this plays the chain-loss sound.
  static constexpr int kChainLossSoundMinimum = 10;
  // The stars of every collection set together that complete the star-count achievement.
  static constexpr double kAllStarsCount = 24.0;

  explicit OriginsGameMode(OriginsGameModeInfo& info);
  ~OriginsGameMode() override;

  // The construction steps of the base, then the set's own: the clock starts at StartTime and
  // the stack's rotation by the player is watched. BasicGameMode::Create and Restore reach these
  // through the mode kind's type.
  using BasicGameMode::Initialize;
  void Initialize();

  // Stars earned; set when the last puzzle is cleared.
  int Stars = 0;
  // The set's configuration.
  platform::Handle<OriginsGameModeInfo> gameInfo;
  // Whether the player rotated the stack during this game.
  bool GroupRotated() const { return groupRotated; }

  GameModeType ModeType() const override { return GameModeType::Origin; }
  // The base restore, then the set's own steps (the saved clock already holds the start time).
  void UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) override;
  void StartGame() override;
  void ResetGame() override;
  void OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) override;
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;
  void OnTilesMatched(const TilesMatchInfo& matchInfo) override;
  // The level whose id is entry CurrentLevel (from 1) of LevelIds; none beyond the list.
  const Xml::Level* GetNextLevel() override;
  void OnLevelDone() override;
  void OnTimeIsUp() override;

  // The stars a time left earns against the thresholds: the position (from 1) of the first
  // threshold that is at least the time left, or 0 when none is that large.
  static int StarsFor(float timeLeft, const std::vector<float>& thresholds);

 private:
  int LevelsCount() const;
  // Time limit minus time since start, at least 0 and at most the given upper bound.
  float TimeLeft(float upperBound) const;
  void ApplyStartTime();
  void ConnectRotation();
  void DisconnectRotation();
  void ConnectScore();
  void ReportStarsAchievement() const;

  bool groupRotated = false;
  platform::Handle<TilesGroupController> rotationSource_;
  platform::EventToken rotationToken_;
  const Mosaro::ScoreController* listenedScore_ = nullptr;
};

}  // namespace Velonti::Mosaro
