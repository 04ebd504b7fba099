// The board controller's reshuffle: the request, its guards, and the bookkeeping around the
// helper that moves the tiles.
#include <exception>

#include "board/ReshuffleHelper.h"
#include "board/TilesGroupController.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

TilesGroupController::ReshuffleRun::ReshuffleRun() = default;

TilesGroupController::ReshuffleRun::~ReshuffleRun() = default;

const ReshuffleHelper* TilesGroupController::CurrentReshuffle() const {
  return currentReshuffle_ ? currentReshuffle_->helper.get() : nullptr;
}

void TilesGroupController::ReshuffleGroup() {
  if (ReshuffleInProgress || !IsInteractionEnabled || !CanReshuffle) return;
  Mosaro::TilesGroup* board = TilesGroup.get();
  if (!board || discarding_) return;
  // The reshuffle runs as a routine of the controller, which needs a live, active object.
  if (IsBeingDestroyed() || Object().IsBeingDestroyed() || !IsActiveAndEnabled()) return;

  ForgetEndedReshuffles();
  ReshuffleRun& run = *reshuffles_.emplace_back(std::make_unique<ReshuffleRun>());
  run.helper = std::make_unique<ReshuffleHelper>();
  run.helper->OnReshuffleDone.Subscribe([this, &run] { OnHelperDone(run); });
  currentReshuffle_ = &run;
  // Set before the events go out, so that a request from one of their handlers is ignored.
  ReshuffleInProgress = true;
  OnGameTimerPauseRequest.Invoke();
  OnReshuffleStarted.Invoke();
  // A handler may have discarded or replaced the board meanwhile (the reshuffle was then
  // abandoned).
  if (currentReshuffle_ != &run || TilesGroup.get() != board) {
    run.started = true;
    return;
  }
  run.routine = StartRoutine(RunReshuffle(run, *board));
  run.started = true;
  // Given up while its first step ran.
  if (currentReshuffle_ != &run) StopRoutine(run.routine);
}

platform::Routine TilesGroupController::RunReshuffle(ReshuffleRun& run, Mosaro::TilesGroup& board) {
  try {
    co_await run.helper->Reshuffle(board);
  } catch (const std::exception& e) {
    platform::log::Error("The reshuffle stopped: {}", e.what());
  }
  // A helper that ended without saying so must not leave the game paused for good.
  if (currentReshuffle_ == &run && ReshuffleInProgress) {
    platform::log::Warning("The reshuffle ended without reporting done");
    FinishReshuffle(run);
  }
}

void TilesGroupController::OnHelperDone(ReshuffleRun& run) {
  if (currentReshuffle_ != &run || !ReshuffleInProgress) return;
  FinishReshuffle(run);
}

void TilesGroupController::FinishReshuffle(ReshuffleRun& run) {
  OnGameTimerResumeRequest.Invoke();
  // A handler may have abandoned the reshuffle (a new board came in): then nothing more.
  if (currentReshuffle_ != &run) return;
  OnReshuffleDone.Invoke();
  if (currentReshuffle_ != &run) return;
  ReshuffleInProgress = false;
  currentReshuffle_ = nullptr;
}

void TilesGroupController::AbandonReshuffle() {
  if (!currentReshuffle_) return;
  ReshuffleRun& run = *currentReshuffle_;
  currentReshuffle_ = nullptr;
  ReshuffleInProgress = false;
  // Stops at once, or at its next wait when the stop comes from inside the routine itself.
  if (run.started) StopRoutine(run.routine);
}

void TilesGroupController::ForgetEndedReshuffles() {
  std::erase_if(reshuffles_, [this](const std::unique_ptr<ReshuffleRun>& run) {
    if (run.get() == currentReshuffle_ || !run->started) return false;
    const auto task = run->routine.Task();
    return !task || task->finished;
  });
}

}  // namespace Velonti::Mosaro
