#include "modes/GameController.h"

#include "board/InputManager.h"
#include "board/TimeTile.h"
#include "core/GameHooks.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"
#include "progress/ProgressController.h"

namespace Velonti::Mosaro {

GameController::GameController()
    : services_(std::make_shared<GameSceneServices>()), dialogs_(std::make_shared<GameScreenDialogs>()) {}

GameController::~GameController() = default;

void GameController::SetServices(std::shared_ptr<GameSceneServices> services) {
  services_ = services ? std::move(services) : std::make_shared<GameSceneServices>();
}

void GameController::SetDialogs(std::shared_ptr<GameScreenDialogs> dialogs) {
  dialogs_ = dialogs ? std::move(dialogs) : std::make_shared<GameScreenDialogs>();
}

ProgressController& GameController::Progress() { return GameModesController::Instance().Progress(); }

void GameController::OnCreate() {
  Instance = this;
  EventsBroadcaster = std::make_unique<GameEventsBroadcaster>();
  // The game's answers to the board: whether the game is paused (its input manager passes on
  // only the back key and Tab then), and the clock of the mode in play (for the time tiles).
  GameHooks& hooks = GameHooks::Of(Object().Graph());
  const platform::Handle<GameController> self(this);
  hooks.GamePaused = [self] { return self && self->GamePaused; };
  hooks.ModeClock = [self]() -> GameTimer* { return self && self->GameMode ? self->GameMode->Timer.get() : nullptr; };
}

void GameController::OnStart() { StartRoutine(Initialise()); }

platform::Routine GameController::Initialise() {
  co_await platform::EndOfFrame{};
  GameModesController& holder = GameModesController::Instance();
  if (holder.ModeInfo) GameModeInfo = holder.ModeInfo;
  // A mode already restored by an early ContinueGame is kept (its level load is under way).
  if (BasicGameModeInfo* info = GameModeInfo.Get(); info && !GameMode) {
    platform::log::Info("Creating game mode <{}>...", info->FullClassName());
    GameMode = info->CreateGameMode(Object().Graph());
    ReportModeInPlay();
  }
  if (EventsBroadcaster) EventsBroadcaster->RaiseOnInitDone();
}

void GameController::ReportModeInPlay() {
  if (services_) services_->ReportModeInPlay(GameMode ? std::optional<GameModeType>(GameMode->ModeType()) : std::nullopt);
}

void GameController::OnUpdate() {
  if (GameMode) GameMode->Tick();
}

void GameController::StartGame() {
  services_->ReportGameStart(GameModeInfo.Get());
  GameStarted = true;
  if (BasicGameModeInfo* info = GameModeInfo.Get()) {
    ProgressController& progress = Progress();
    progress.DestroySave(*info);
    progress.LastPlayed = nullptr;
    progress.Save();
  }
  if (GameMode) {
    GameMode->StartGame();
  } else {
    platform::log::Error("GameController.StartGame(): there is no game mode to start");
  }
  if (EventsBroadcaster) EventsBroadcaster->RaiseGameStartedEvent();
}

void GameController::ContinueGame() {
  BasicGameModeInfo* info = GameModeInfo.Get();
  std::shared_ptr<BasicModeProgress> record = info ? Progress().LoadSavedGame(*info) : nullptr;
  if (!record) {
    // Nothing can be restored (the store has said why): a new game instead.
    platform::log::Warning("GameController.ContinueGame(): no saved game to continue; starting a new game");
    StartGame();
    return;
  }
  services_->ReportGameStart(info);
  GameStarted = true;
  if (GameMode) {
    BasicGameModeInfo* own = GameMode->GameInfo.Get();
    GameMode->UploadProgress(record, own ? *own : *info);
  } else {
    GameMode = info->LoadGameMode(record, Object().Graph());
    ReportModeInPlay();
  }
  if (GameMode) {
    GameMode->StartGame();
  } else {
    platform::log::Error("GameController.ContinueGame(): the configuration made no game mode");
  }
  if (EventsBroadcaster) EventsBroadcaster->RaiseGameStartedEvent();
}

void GameController::ResetGame() {
  GameStarted = false;
  if (GameMode) GameMode->ResetGame();
}

void GameController::RestartGame() {
  services_->ReportGameEnd(GameMode.get(), Enums::GameEndReason::Restart);
  if (GameMode) GameMode->RestartGame();
  GameStarted = true;
  GamePaused = false;
  if (EventsBroadcaster) EventsBroadcaster->RaiseOnGameRestartedEvent();
  services_->UnpauseSound();
}

void GameController::PauseGame(bool byUser) {
  GamePaused = true;
  if (GameMode) GameMode->PauseGame(byUser);
  if (EventsBroadcaster) EventsBroadcaster->RaiseOnGamePausedEvent();
  if (byUser) services_->PauseSound();
}

void GameController::ResumeGame(bool byUser) {
  GamePaused = false;
  if (GameMode) GameMode->ResumeGame(byUser);
  if (EventsBroadcaster) EventsBroadcaster->RaiseOnGameResumeEvent();
  if (byUser) services_->UnpauseSound();
}

void GameController::SaveProgress() {
  if (!GameMode || GameMode->ModeType() == GameModeType::Tutorial) return;
  Progress().SaveMode(GameMode.get());
}

void GameController::GameEnd() {
  GameStarted = false;
  SaveProgress();
  // A game that has ended is over: its title keeps the score, but it is not offered to be
  // continued (a won game would otherwise come back at its last puzzle).
  if (const BasicGameModeInfo* info = GameModeInfo.Get(); info && GameMode && GameMode->ModeType() != GameModeType::Tutorial) {
    Progress().DestroySave(*info);
    Progress().Save();
  }
  if (GameMode && GameMode->ModeType() == GameModeType::Origin) GameModesController::Instance().HandleCollectionCompleted(*services_);
  if (GameController* live = Instance.Get()) live->PauseGame(true);
  Progress().LastPlayed = nullptr;
}

void GameController::ExitGame() {
  SaveGameInProgress();
  services_->UnpauseSound();
  services_->DestroyBanner();
}

bool GameController::HasSavedGame() const {
  const BasicGameModeInfo* info = GameModeInfo.Get();
  return info && Progress().HasSavedGame(*info);
}

void GameController::OnApplicationQuit() { SaveGameInProgress(); }

// Only a game being played is saved on the way out: before it starts (the continue question is
// still open) the mode holds nothing yet, and saving it would overwrite the game on disk; after
// its end there is nothing left to continue.
void GameController::SaveGameInProgress() {
  if (GameStarted) SaveProgress();
}

void GameController::OnDestroy() {
  if (Instance == this) {
    Instance.Reset();
    GameHooks& hooks = GameHooks::Of(Object().Graph());
    hooks.GamePaused = nullptr;
    hooks.ModeClock = nullptr;
  }
  // The level loads and the game-over animation use the mode: they end first.
  StopAllRoutines();
  if (GameMode) GameMode->DestroyGameMode();
  GameMode.reset();
  if (services_) services_->ReportModeInPlay(std::nullopt);
  EventsBroadcaster.reset();
}

}  // namespace Velonti::Mosaro
