#pragma once
// The configuration of one puzzle set of a collection: its puzzles by catalogue id, in playing
// order, the time the clock starts with and the time-left thresholds of its three stars. The
// asset's name identifies the set in the save files and the menus.
//
// JSON, besides the fields of every mode configuration:
//   {"type": "OriginsGameModeInfo", "LevelIds": ["b01", "b02", "b03"], "StartTime": 90,
//    "StarsTimeMatrix": [60, 150, 300], ...}
// StartTime 0 starts the clock at TimeLimit. StarsTimeMatrix holds three thresholds in
// increasing order, the last one at least the starting time.
#include <memory>
#include <string>
#include <vector>

#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro {

class OriginsGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "OriginsGameModeInfo";
  // The number of stars a set can earn, and of thresholds its matrix should hold.
  static constexpr size_t kStarsCount = 3;

  OriginsGameModeInfo();

  std::vector<std::string> LevelIds;   // catalogue ids of the puzzles, in playing order
  float StartTime = 0.0f;              // seconds; when not 0, the clock starts with this
  std::vector<float> StarsTimeMatrix;  // time-left thresholds of the stars, increasing

  const char* TypeName() const override { return kTypeName; }
  // A new collection mode. A matrix without exactly three thresholds is logged as an error
  // ("Stars time matrix incorrect!") and used as it is.
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
  // A mode restored from an OriginsModeProgress; any other record (or none) gives a new game.
  std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) override;
  // An OriginsModeProgress named after this set.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override;
  // OriginsTitleModeInfo records: without stars from the configuration, with the mode's stars
  // from a running collection mode.
  std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo() override;
  std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo(const SavedGame& game) override;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
