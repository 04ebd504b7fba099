#pragma once
// The game scene's controller: makes the mode when the scene starts, drives it every frame
// (the game's main loop) and carries the player's commands to it, saving progress at the right
// moments. It owns the scene's event hub, the mode and the routines of level loading and of
// the game-over animation.
//
//   controller.EventsBroadcaster->OnInitDone.Subscribe([&] {
//     if (controller.HasSavedGame()) controller.ContinueGame(); else controller.StartGame();
//   });
#include <memory>

#include "modes/BasicGameMode.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameEventsBroadcaster.h"
#include "modes/GameSceneServices.h"
#include "modes/GameScreenDialogs.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class ProgressController;

class GameController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "GameController";

  // The live game controller; empty outside the game scene.
  static inline platform::Handle<GameController> Instance;

  GameController();
  ~GameController() override;

  // The configuration to play: may be preset; replaced by GameModesController's ModeInfo when
  // that is set.
  platform::Handle<BasicGameModeInfo> GameModeInfo;
  // From a start, continue or restart until the game ends or is reset.
  bool GameStarted = false;
  // Between PauseGame and ResumeGame (or a restart).
  bool GamePaused = false;
  std::unique_ptr<BasicGameMode> GameMode;
  std::unique_ptr<GameEventsBroadcaster> EventsBroadcaster;

  // Sound, analytics and ads as the game flow needs them; never empty (a logging one until
  // replaced).
  GameSceneServices& Services() const { return *services_; }
  void SetServices(std::shared_ptr<GameSceneServices> services);
  // The game screen's dialogs that modes open; never empty (one that declines until replaced).
  GameScreenDialogs& Dialogs() const { return *dialogs_; }
  void SetDialogs(std::shared_ptr<GameScreenDialogs> dialogs);

  // The progress store of GameModesController.
  static ProgressController& Progress();

  void StartGame();
  void ContinueGame();
  void ResetGame();
  void RestartGame();
  void PauseGame(bool byUser);
  void ResumeGame(bool byUser);
  void SaveProgress();
  // Called by the mode at game over.
  void GameEnd();
  // Called by the game screen before it leaves the scene.
  void ExitGame();
  bool HasSavedGame() const;

  // Becomes Instance, makes the hub, and connects the board input to the game's pause state.
  void OnCreate() override;
  // Runs the initialisation routine.
  void OnStart() override;
  // The mode's Tick.
  void OnUpdate() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  platform::Routine Initialise();
  void SaveGameInProgress();
  // Tells analytics (through the services) the kind of the mode now in play.
  void ReportModeInPlay();

  std::shared_ptr<GameSceneServices> services_;
  std::shared_ptr<GameScreenDialogs> dialogs_;
};

}  // namespace Velonti::Mosaro
