/*
 * Keeps games going without a player at the menus. Begin runs when the controller reports that it
 * is ready, a game over starts the NextGame wait, and the restart ends in WatchMode again, which
 * listens to whichever mode is then current.
 */
#include "app/GameSession.h"

#include "platform/base/Log.h"

namespace Velonti::Mosaro::App {

void GameSession::OnStart() {
  controller_ = GameController::Instance;
  if (!controller_) {
    platform::log::Error("The game scene has no game controller: no game starts");
    return;
  }
  controller_->EventsBroadcaster->OnInitDone.Subscribe([this] { Begin(); });
}

void GameSession::Begin() {
  if (!controller_) return;
  if (controller_->HasSavedGame()) {
    controller_->ContinueGame();
  } else {
    controller_->StartGame();
  }
  WatchMode();
}

void GameSession::WatchMode() {
  const BasicGameMode* mode = controller_ ? controller_->GameMode.get() : nullptr;
  // A restart may keep the same mode object. Subscribing to it twice would start two NextGame
  // routines for one game over.
  if (!mode || mode == watched_) return;
  watched_ = mode;
  controller_->GameMode->OnGameOverAction.Subscribe([this](const std::shared_ptr<GameOverInfo>&) {
    StartRoutine(NextGame());
  });
}

platform::Routine GameSession::NextGame() {
  co_await platform::WaitSeconds{NextGameDelay};
  // The controller may have gone during the wait, so the handle is tested again.
  if (!controller_) co_return;
  controller_->RestartGame();
  WatchMode();
}

}  // namespace Velonti::Mosaro::App
