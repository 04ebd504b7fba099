#pragma once
// The configuration of the tutorial: the framework's settings (clock, catalogue of the five
// lessons, styles, sounds) and the mode to start once the tutorial is over.
//
// JSON, besides the fields of every mode configuration:
//   {"type": "TutorialGameModeInfo", "LevelsSource": "Levels/Tutorial", "RootGameInfo": ""}
// RootGameInfo is the resource path of a mode configuration, normally left empty: the menus set
// it in code (SetRootGameInfo) before the game scene loads, to the mode the player had chosen,
// or to none when the tutorial is played on its own.
#include <memory>

#include "board/AssetReference.h"
#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro {

class TutorialGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "TutorialGameModeInfo";

  TutorialGameModeInfo() { HintTimeCost = 0.0f; }

  // The mode to start after the tutorial; none when the tutorial was chosen on its own.
  AssetReference<BasicGameModeInfo> RootGameInfo;
  BasicGameModeInfo* GetRootGameInfo() const { return RootGameInfo.Get(); }
  void SetRootGameInfo(BasicGameModeInfo* info) { RootGameInfo.Set(info); }

  const char* TypeName() const override { return kTypeName; }
  // A new tutorial.
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
  // A tutorial restored from a TutorialModeProgress; any other record (or none) gives a new one.
  std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) override;
  // A new TutorialModeProgress, season 1.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
