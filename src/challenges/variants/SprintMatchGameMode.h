#pragma once
// The sprint variant: the game is won by a speed-bonus chain of the goal's length, or by
// clearing as many puzzles as the arrangement has; the puzzles come in random order, none
// twice.
#include <string>
#include <vector>

#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class SprintMatchGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "SprintMatchGameModeInfo";
  // The chain that wins (the challenge's "chainSize").
  int GoalSpeedBonus = 0;
  DailyChallengeType Type() const override { return DailyChallengeType::SprintMatch; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
};

class SprintMatchGameMode : public DailyGameMode {
 public:
  // The random stream that orders the puzzles.
  static constexpr const char* kOrderStream = "daily.sprint";

  explicit SprintMatchGameMode(SprintMatchGameModeInfo& info);
  platform::Handle<SprintMatchGameModeInfo> gameInfo;

  // Level ids already played in this game.
  const std::vector<std::string>& PassedIds() const { return passedIds; }

  void StartGame() override;
  void ResetGame() override;
  // A random id of the arrangement not played yet.
  const Xml::Level* GetNextLevel() override;
  // An arrangement that repeats ids runs out of new ones: once every distinct puzzle was
  // cleared the game is won.
  void OnLevelDone() override;
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;

 private:
  void OnSpeedBonus(int chain);

  std::vector<std::string> passedIds;
  bool won_ = false;
  const Mosaro::ScoreController* listenedScore_ = nullptr;
};

}  // namespace Velonti::Mosaro
