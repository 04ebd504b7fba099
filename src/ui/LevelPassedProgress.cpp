/*
 * Drives the bar between levels from the game's events. Init ties it to one mode and subscribes to
 * the controller's broadcaster: a start or restart sets the bar up again, and a passed level
 * pauses the game, advances the bar and starts a routine that resumes play and loads the next
 * level. Disconnect drops the subscriptions and runs both before a new Init and on destruction, so
 * a repeated Init does not leave the handlers subscribed twice.
 */
#include "ui/LevelPassedProgress.h"

#include <string>

#include "board/TilesGroupController.h"
#include "challenges/DailyGameModeInfo.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

bool LevelPassedProgress::ShownFor(const BasicGameMode& mode) {
  switch (mode.ModeType()) {
    case GameModeType::Dash:
    case GameModeType::Tutorial:
    case GameModeType::Relaxation:
      return false;
    default:
      return true;
  }
}

// A count comes from the configuration's own list: the level ids of an Origin set or the
// arrangement of a daily game. An empty result makes Init disable the bar.
std::optional<int> LevelPassedProgress::LevelsCount(const BasicGameMode& mode) {
  const BasicGameModeInfo* info = mode.GameInfo.Get();
  if (mode.ModeType() == GameModeType::Origin) {
    if (const auto* set = dynamic_cast<const OriginsGameModeInfo*>(info)) return static_cast<int>(set->LevelIds.size());
  }
  // A daily variant that loads its next puzzle by itself (sprint, tower) shows no bar: the bar
  // would load the puzzle a second time.
  if (const auto* daily = dynamic_cast<const DailyGameModeInfo*>(info); daily && mode.ManualNextLevelLoad) {
    return static_cast<int>(daily->LevelsArrangement.size());
  }
  return std::nullopt;
}

void LevelPassedProgress::OnCreate() {
  ProgressComponent::OnCreate();
  _congratsText = FindDialogPart<platform::TextWidget>(Object(), "CongratsText", "a text");
}

void LevelPassedProgress::OnDestroy() { Disconnect(); }

void LevelPassedProgress::Disconnect() {
  // The handle is empty once the controller is gone, and then there is nothing left to unsubscribe
  // from.
  if (GameController* controller = controller_.Get(); controller && controller->EventsBroadcaster) {
    controller->EventsBroadcaster->OnGameStarted.Unsubscribe(startedToken_);
    controller->EventsBroadcaster->OnGameRestarted.Unsubscribe(restartedToken_);
    controller->EventsBroadcaster->OnLevelPassed.Unsubscribe(passedToken_);
  }
  controller_ = {};
}

void LevelPassedProgress::Init(BasicGameMode& mode) {
  Disconnect();
  // Cleared before the checks, so an early return leaves no mode behind and OnLevelPassed would do
  // nothing.
  _gameMode = nullptr;
  const std::optional<int> count = ShownFor(mode) ? LevelsCount(mode) : std::nullopt;
  GameController* controller = GameController::Instance.Get();
  if (!count || !controller || !controller->EventsBroadcaster) {
    // Modes that are meant to have no bar are passed over without a log line.
    if (ShownFor(mode)) {
      platform::log::Info("Level progress: the {} game has no level count; the bar is not shown", ToString(mode.ModeType()));
    }
    Disable();
    return;
  }
  _gameMode = &mode;
  count_ = *count;
  controller_ = controller;
  // The callback holds a handle instead of a bare pointer, so a call after the component is gone
  // does nothing.
  const platform::Handle<LevelPassedProgress> self(this);
  auto initBar = [self] {
    if (self) self->InitBar(self->count_);
  };
  startedToken_ = controller->EventsBroadcaster->OnGameStarted.Subscribe(initBar);
  restartedToken_ = controller->EventsBroadcaster->OnGameRestarted.Subscribe(initBar);
  passedToken_ = controller->EventsBroadcaster->OnLevelPassed.Subscribe(platform::Bind(this, &LevelPassedProgress::OnLevelPassed));
}

void LevelPassedProgress::OnLevelPassed() {
  if (!_gameMode) return;
  Enable();
  _gameMode->PauseGame(false);
  // Raised before the bar and text are updated, so both show the level just passed: going from 1
  // to 2 of 5 gives the parameters 2 and 5.
  ++_currentLevel;
  UpdateToNext(_currentLevel, count_);
  if (_congratsText) {
    _congratsText->SetText(HudLocalizedFormat("PuzzleProgressXofY", {std::to_string(_currentLevel), std::to_string(count_)}));
  }
  // A routine still waiting from an earlier pass would resume the game and load a level a second
  // time.
  StopAllRoutines();
  StartRoutine(ShowAndContinue());
}

platform::Routine LevelPassedProgress::ShowAndContinue() {
  co_await platform::WaitSeconds{kSoundDelay};
  // Looked up after the wait, since the mode may have gone meanwhile. A missing link in this chain
  // costs only the sound; the routine still goes on to load the level.
  const GameModesAudioClips* clips = _gameMode ? _gameMode->AudioClips.Get() : nullptr;
  const CommonAudioClips* common = clips ? clips->Common.Get() : nullptr;
  platform::AudioSource* source = _gameMode && _gameMode->Controller ? _gameMode->Controller->SoundSource() : nullptr;
  if (common && common->ProgressBarIncrease && source) source->PlayOneShot(common->ProgressBarIncrease.Get());
  co_await platform::WaitSeconds{kShowTime};
  BasicGameMode* mode = _gameMode.Get();
  // Hiding the bar ends this routine: the game goes on first.
  if (mode) {
    mode->ResumeGame(false);
    mode->ContinueLoadLevel();
  }
  Disable();
}

}  // namespace Velonti::Mosaro::UI
