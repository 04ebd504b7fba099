#pragma once
// The configuration of one playable mode, made with the content: the mode's settings, and the
// factory of its mode object, its save record and its title record. Each mode kind has its own
// subclass; this base makes no mode.
//
// JSON (every field may be left out and then keeps the default below):
//   {"type": "BasicGameModeInfo", "StartLevel": 1, "TimerEnabled": false, "TimeLimit": 0,
//    "LevelsSource": "Levels/Basics", "StyleSet": "Styles/Main", "EnvironmentTemplate": "Env/Sky",
//    "SpeedBonusDeltaTime": 3, "LevelsBalance": [{"MinDifficulty": 1}, 2, ...],
//    "TimeInABottleEnabled": false, "TimeInBottle": 30, "EnvironmentResourcesPath": "...",
//    "StyleSetPath": "...", "AudioClipsPath": "..."}
// "LevelsSource", "StyleSet", "EnvironmentTemplate" and the three paths are resource paths.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/AssetReference.h"
#include "board/TileStyleSet.h"
#include "modes/GameModesAudioClips.h"
#include "modes/LevelDifficulty.h"
#include "platform/content/ConfigAsset.h"
#include "platform/content/ObjectTemplate.h"
#include "progress/SavedGame.h"

namespace platform {
class SceneGraph;
}

namespace Velonti::Mosaro {

class BasicGameMode;
class BasicModeProgress;
class BaseTitleModeInfo;

class BasicGameModeInfo : public platform::ConfigAsset, public SaveConfiguration {
 public:
  static constexpr const char* kTypeName = "BasicGameModeInfo";
  // The namespace the full class names of configurations are written in.
  static constexpr const char* kClassNamespace = "Velonti.Mosaro.";

  BasicGameModeInfo();
  ~BasicGameModeInfo() override;

  int StartLevel = 1;            // level number a new game starts at, and a reset returns to
  bool TimerEnabled = false;     // the mode reacts to its clock (time-up, countdown, added time)
  float TimeLimit = 0.0f;        // seconds; 0 is an unlimited clock
  std::string LevelsSource;      // resource path of the mode's XML level catalogue
  AssetReference<TileStyleSet> StyleSet;      // may be empty: then StyleSetPath
  TemplateReference EnvironmentTemplate;      // may be empty: then EnvironmentResourcesPath
  float SpeedBonusDeltaTime = 3.0f;           // seconds
  std::vector<LevelDifficulty> LevelsBalance;  // entry 1 is level 1
  bool TimeInABottleEnabled = false;
  float TimeInBottle = 30.0f;                 // seconds
  // Seconds a hint takes off the clock of a timed game (the relaxation and tutorial modes give
  // hints for free).
  float HintTimeCost = 10.0f;
  std::string EnvironmentResourcesPath;
  std::string StyleSetPath;
  std::string AudioClipsPath;

  // The short class name the content names this configuration by ("BasicGameModeInfo").
  const char* TypeName() const override { return kTypeName; }
  // The namespace-qualified class name ("Velonti.Mosaro.BasicGameModeInfo"), as title records
  // store it.
  std::string FullClassName() const override { return std::string(kClassNamespace) + TypeName(); }
  // The identity hash of this object for this run (written to title records, never read).
  int ModeHash() const override;
  // The title's file name is the configuration's name.
  std::string TitleName() const override { return Name(); }
  bool TimedGame() const override { return TimerEnabled; }

  // Factories: the mode made plays in the given world. The base makes no mode.
  virtual std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world);
  // A mode restored from a saved record of the mode's own record kind.
  virtual std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress,
                                                      platform::SceneGraph& world);
  // A new empty save record of the mode's kind.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override;
  // A title record made from this configuration, or from the running mode.
  std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo() override;
  std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo(const SavedGame& game) override;
  virtual int GetSpeedBonusMilestone() const { return 0; }

  // EnvironmentTemplate when set, else the template at EnvironmentResourcesPath (none when
  // neither is there).
  const platform::ObjectTemplate* GetEnvironmentTemplate() const;
  // The style set at StyleSetPath; none (logged) when missing.
  TileStyleSet* LoadStyleSet() const;
  // The clip set at AudioClipsPath; none (logged) when missing, none without a path.
  GameModesAudioClips* LoadAudioClips() const;

  void Read(const nlohmann::json& data) override;

  // Every live mode configuration the application has loaded or made, in order of making.
  static std::vector<BasicGameModeInfo*> LoadedConfigurations();

 private:
  static std::vector<platform::Handle<BasicGameModeInfo>>& loaded();
};

}  // namespace Velonti::Mosaro
