/*
 * Moves a progress bar by the events of a running daily challenge. Init decides whether the bar is
 * shown and subscribes to the controller and the mode; start and restart set the bar up anew, a
 * passed level advances it and game over fills it. Disconnect undoes this with the remembered
 * handles and tokens.
 */
#include "ui/DailyMeterComponent.h"

#include "challenges/DailyGameModeInfo.h"

namespace Velonti::Mosaro::UI {

bool DailyMeterComponent::ShownFor(const BasicGameMode& mode) {
  const auto* daily = dynamic_cast<const DailyGameModeInfo*>(mode.GameInfo.Get());
  if (!daily || mode.ModeType() != GameModeType::DailyChallenge) return false;
  return daily->Type() != DailyChallengeType::SprintMatch && daily->Type() != DailyChallengeType::Tower;
}

void DailyMeterComponent::OnDestroy() { Disconnect(); }

void DailyMeterComponent::Disconnect() {
  if (GameController* controller = controller_.Get(); controller && controller->EventsBroadcaster) {
    controller->EventsBroadcaster->OnGameStarted.Unsubscribe(startedToken_);
    controller->EventsBroadcaster->OnGameRestarted.Unsubscribe(restartedToken_);
    controller->EventsBroadcaster->OnLevelPassed.Unsubscribe(passedToken_);
  }
  if (BasicGameMode* mode = mode_.Get()) mode->OnGameOverAction.Unsubscribe(overToken_);
  controller_ = {};
  mode_ = {};
}

void DailyMeterComponent::Init(BasicGameMode& mode) {
  // Comes before the check below, so that a bar about to be hidden also stops listening to its
  // former mode.
  Disconnect();
  GameController* controller = GameController::Instance.Get();
  if (!ShownFor(mode) || !controller || !controller->EventsBroadcaster) {
    Disable();
    return;
  }
  Enable();
  // The static_cast relies on ShownFor, whose dynamic_cast has already proved the type.
  count_ = static_cast<int>(static_cast<const DailyGameModeInfo*>(mode.GameInfo.Get())->LevelsArrangement.size());
  controller_ = controller;
  mode_ = &mode;
  const platform::Handle<DailyMeterComponent> self(this);
  auto initBar = [self] {
    if (self) self->InitBar(self->count_);
  };
  startedToken_ = controller->EventsBroadcaster->OnGameStarted.Subscribe(initBar);
  restartedToken_ = controller->EventsBroadcaster->OnGameRestarted.Subscribe(initBar);
  passedToken_ = controller->EventsBroadcaster->OnLevelPassed.Subscribe([self] {
    if (!self) return;
    // With _currentLevel at 1 of 5 puzzles, a pass calls UpdateToNext(2, 5).
    ++self->_currentLevel;
    self->UpdateToNext(self->_currentLevel, self->count_);
  });
  overToken_ = mode.OnGameOverAction.Subscribe([self](const std::shared_ptr<GameOverInfo>&) {
    if (self) self->UpdateToNext(self->count_, self->count_);
  });
}

}  // namespace Velonti::Mosaro::UI
