#pragma once
// The configuration of the endless mode: a race against one clock over an endless row of
// puzzles. Every cleared puzzle adds time (StartBonus after the first, BonusDecrement less every
// LevelsInStep puzzles, never below 0); every SpeedBonusMilestone speed-chain steps a special
// tile is placed; a gem pair runs the gem bonus for GemTilesReplacingDuration seconds.
//
// JSON, besides the fields of every mode configuration:
//   {"type": "DashGameModeInfo", "SpeedBonusMilestone": 5, "GemTilesReplacingDuration": 8,
//    "StartBonus": 15, "LevelsInStep": 1, "BonusDecrement": 1, ...}
#include <memory>

#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro {

class DashGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "DashGameModeInfo";

  int SpeedBonusMilestone = 0;              // speed-chain steps per special tile; 0 is never
  float GemTilesReplacingDuration = 0.0f;   // seconds of the gem bonus
  int StartBonus = 15;                      // seconds added for clearing the first puzzle
  int LevelsInStep = 1;                     // puzzles per step of the bonus; 0 is no step
  int BonusDecrement = 1;                   // seconds the bonus drops per step

  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
  // A mode restored from a DashModeProgress; any other record (or none) gives a new game.
  std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) override;
  // An empty DashModeProgress.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override;
  int GetSpeedBonusMilestone() const override { return SpeedBonusMilestone; }

  // Seconds added for clearing puzzle number lvl (from 1): StartBonus less BonusDecrement for
  // every full LevelsInStep puzzles before it, at least 0.
  float GetLevelDoneTimeBonus(int lvl) const;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
