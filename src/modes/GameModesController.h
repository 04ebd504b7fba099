#pragma once
// The application-wide holder of the chosen mode: which configuration the player picked, the
// progress store, and a few facts the menus hand to the game scene. It survives scene changes.
//
//   GameModesController::Instance().ModeInfo = chosenConfiguration;
//   GameModesController::Instance().SetProgress(ProgressController::Load());  // last played
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AssetSingleton.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/ScenesTransitionInfo.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class GameSceneServices;
class ProgressController;

class GameModesController : public AssetSingleton<GameModesController> {
 public:
  static constexpr const char* kTypeName = "GameModesController";

  GameModesController();
  ~GameModesController() override;

  // The configuration of the mode the player chose.
  platform::Handle<BasicGameModeInfo> ModeInfo;
  // Makes a configuration made at run time (a daily challenge) the chosen one and keeps it. The
  // one it replaces is kept until the next choice, so a game still running on it (the result
  // screen's next challenge) never reads a destroyed configuration.
  void ChooseRunTimeMode(std::shared_ptr<BasicGameModeInfo> info);
  // The day of the daily challenge being played.
  std::chrono::system_clock::time_point DailyChallangesDate{};
  // The main-menu record a daily game leaves for the menu (with the coins it earned); empty
  // until the first coin of a challenge is added, cleared by whoever hands it to the menu.
  std::shared_ptr<DailyMainMenuTransitionInfo> DailyTransitionInfo;

  // The progress store; one is made on first use when none was given.
  ProgressController& Progress();
  // Takes a store and runs the last-played lookup on it.
  void SetProgress(std::shared_ptr<ProgressController> progress);

  // The collection the player is in: its name and the names of its puzzle sets, in order. Set
  // by the collection menu.
  std::string CurrentCollectionName;
  std::vector<std::string> CurrentCollectionSets;

  // Whether every puzzle set of the current collection has a stored collection title with at
  // least one star.
  bool CollectionIsCompleted();
  // Reports the collection's achievement through the game's services when it is completed
  // ("Basics", "Terra", "Chrono", "Aurora"; any other name reports nothing).
  void HandleCollectionCompleted(GameSceneServices& services);

  // Registers itself as the instance and makes an empty progress store when it has none.
  void OnEnable() override;

 private:
  void processProgress();

  std::shared_ptr<ProgressController> progress_;
  std::shared_ptr<BasicGameModeInfo> runTimeMode_;
  std::shared_ptr<BasicGameModeInfo> previousRunTimeMode_;
};

}  // namespace Velonti::Mosaro
