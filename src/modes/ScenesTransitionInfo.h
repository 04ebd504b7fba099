#pragma once
// The records that travel with a change of scene: the caller hands one to the scene flow, the
// loading screen runs its LoadingRoutine to the end before the target scene is loaded, and the
// target scene's screens read it to decide where to open.
//
//   exitAction(MainMenuTransitionInfo::ModePickerPoint());
//   exitAction(OriginTransitionInfo::LevelsMode("Pack_Flowers", 3));
//   if (auto origin = std::dynamic_pointer_cast<OriginTransitionInfo>(record)) ...
//
// Records are shared (std::shared_ptr<ScenesTransitionInfo>): the scene flow keeps the latest one
// until the next transition, and a record must outlive its running LoadingRoutine.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Routine.h"

namespace platform {
class Engine;
}

namespace Velonti::Mosaro {

class ScenesTransitionInfo {
 public:
  virtual ~ScenesTransitionInfo() = default;
  // Preparatory work before the target scene is loaded, in the engine that loads it; this one
  // finishes at once.
  virtual platform::Routine LoadingRoutine(platform::Engine& engine);
};

using TransitionInfoPtr = std::shared_ptr<ScenesTransitionInfo>;

// Where the main menu opens.
class MainMenuTransitionInfo : public ScenesTransitionInfo {
 public:
  enum class MenuPoint : int32_t { ModePicker = 0, DailyChallengesPicker = 1, TutorialPicker = 2 };

  MenuPoint Point = MenuPoint::ModePicker;

  MainMenuTransitionInfo() = default;
  explicit MainMenuTransitionInfo(MenuPoint point) : Point(point) {}

  // The mode picker.
  static std::shared_ptr<MainMenuTransitionInfo> ModePickerPoint();
  // The daily challenges, as a DailyMainMenuTransitionInfo with no coins earned.
  static std::shared_ptr<MainMenuTransitionInfo> DailyPickerPoint();
  // The tutorial panel.
  static std::shared_ptr<MainMenuTransitionInfo> TutorialPickerPoint();
};

// The main menu at the daily challenges, with the coins a finished challenge earned.
class DailyMainMenuTransitionInfo : public MainMenuTransitionInfo {
 public:
  int EarnedCoins = 0;
  // Coins by the name of what earned them.
  std::map<std::string, int> CoinsSource;

  DailyMainMenuTransitionInfo() : MainMenuTransitionInfo(MenuPoint::DailyChallengesPicker) {}
};

// Where the collection menu opens, and the pack just won.
class OriginTransitionInfo : public ScenesTransitionInfo {
 public:
  // The collection menu's pages.
  enum class ShowMode : int32_t { Collections = 0, Levels = 1 };

  ShowMode ScreenMode = ShowMode::Collections;
  // A pack was just won: LevelName and LevelStarsEarned tell which and how well.
  bool ShowLevelOpened = false;
  // The asset name of the pack just won; empty when none.
  std::string LevelName;
  int LevelStarsEarned = 0;
  // The asset name of the collection whose packs the packs page shows; empty: the one played last.
  std::string CollectionName;

  // The collections page.
  static std::shared_ptr<OriginTransitionInfo> CollectionsMode();
  // The packs page, no pack just won.
  static std::shared_ptr<OriginTransitionInfo> LevelsMode();
  // The packs page, with the pack just won and its stars.
  static std::shared_ptr<OriginTransitionInfo> LevelsMode(std::string levelName, int starsCount);
};

}  // namespace Velonti::Mosaro
