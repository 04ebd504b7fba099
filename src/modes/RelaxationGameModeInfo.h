#pragma once
// The configuration of the relaxation mode: LevelsCount puzzles without time pressure, a new
// season every LevelMilestone puzzles, and (once the player has unlocked them for a rewarded
// video) a special tile every SpeedBonusMilestone speed-chain steps.
//
// JSON, besides the fields of every mode configuration:
//   {"type": "RelaxationGameModeInfo", "SpeedBonusMilestone": 5, "LevelsCount": 25,
//    "LevelMilestone": 5, "GemTilesReplacingDuration": 8, ...}
#include <memory>

#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro {

class RelaxationGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "RelaxationGameModeInfo";

  int SpeedBonusMilestone = 0;             // speed-chain steps per special tile, once unlocked
  int LevelsCount = 25;                    // puzzles in one game
  int LevelMilestone = 5;                  // puzzles per season; 0 is never a new season
  float GemTilesReplacingDuration = 0.0f;  // seconds of the gem bonus

  RelaxationGameModeInfo() { HintTimeCost = 0.0f; }

  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
  // A mode restored from a RelaxationModeProgress; any other record (or none) gives a new game.
  std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) override;
  // A RelaxationModeProgress in season 1.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override;
  int GetSpeedBonusMilestone() const override { return SpeedBonusMilestone; }

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
