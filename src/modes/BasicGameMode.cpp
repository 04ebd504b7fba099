/*
 * Builds a game mode's clock and score, starts its games and carries them through pause, restart
 * and the end. Both ways of initialising load resources first, then build the clock before the
 * score, because the score is constructed on that clock. StartGame comes after initialising: a
 * record in ModeProgress decides whether the first puzzle is restored or new. Puzzle loads and the
 * game-over animation are handed as routines to the live GameController, through which services,
 * dialogs and the event hub are also reached.
 */
#include "modes/BasicGameMode.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "board/LevelBuildAnimation.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameController.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneGraph.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

BasicGameMode::BasicGameMode(BasicGameModeInfo& info) : GameInfo(&info), info_(info) {}

BasicGameMode::~BasicGameMode() {
  // Handlers of the clock and the board reach the mode no more while it is taken apart.
  EndLifetime();
  DisconnectController();
  // The score listens to the clock: it goes first.
  ScoreController.reset();
  Timer.reset();
}

// The flag is set before the first step, so if a later step throws, a second call is still
// refused.
void BasicGameMode::Initialize() {
  if (initialized_) throw std::logic_error("BasicGameMode: initialised twice");
  initialized_ = true;
  loadResources(info_);
  GameInfo = &info_;
  InitAudio(AudioClips.Get());
  Timer = std::make_unique<GameTimer>(info_.TimeLimit);
  ConnectTimer();
  ScoreController = std::make_unique<Mosaro::ScoreController>(*Timer, info_.SpeedBonusDeltaTime,
                                                              info_.GetSpeedBonusMilestone());
  ConnectScore();
  TakeBestScore();
  FindController();
  setEnvironmentOnScene(environmentTemplate_.Get());
  ShareCommonClips();
}

// Both checks come before the flag, so a null record leaves the mode uninitialised. The backdrop
// is not set here; StartGame does that for restored games as well.
void BasicGameMode::Initialize(std::shared_ptr<BasicModeProgress> progressInfo) {
  if (initialized_) throw std::logic_error("BasicGameMode: initialised twice");
  if (!progressInfo) throw std::invalid_argument("BasicGameMode: a restored mode needs a saved record");
  initialized_ = true;
  loadResources(info_);
  UploadProgress(std::move(progressInfo), info_);
}

platform::SceneGraph& BasicGameMode::World() const {
  if (!world_) throw std::logic_error("BasicGameMode: the mode was made without a world (use Create or Restore)");
  return *world_;
}

platform::Engine& BasicGameMode::Engine() const { return World().OwnerEngine(); }

// The static fallback is one object shared by all modes, made on the first call and reused
// whenever no controller is live.
GameSceneServices& BasicGameMode::SceneServices() {
  static GameSceneServices fallback;
  return GameController::Instance ? GameController::Instance->Services() : fallback;
}

GameScreenDialogs& BasicGameMode::ScreenDialogs() {
  static GameScreenDialogs fallback;
  return GameController::Instance ? GameController::Instance->Dialogs() : fallback;
}

// Null in two cases, no live controller or a controller without a broadcaster, so callers must
// check the result.
GameEventsBroadcaster* BasicGameMode::Hub() {
  GameController* controller = GameController::Instance.Get();
  return controller ? controller->EventsBroadcaster.get() : nullptr;
}

TilesGroup* BasicGameMode::Board() const { return Controller ? Controller->Board() : nullptr; }

void BasicGameMode::UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) {
  if (!progressInfo) throw std::invalid_argument("BasicGameMode::UploadProgress: no saved record");
  GameInfo = &info;
  ModeProgress = std::move(progressInfo);
  InitAudio(AudioClips.Get());
  // The old score must go before the clock is replaced on the next line, since it was built on the
  // clock that the assignment destroys.
  ScoreController.reset();
  Timer = std::make_unique<GameTimer>(info.TimeLimit, ModeProgress->TimerSinceStart);
  ConnectTimer();
  // The saved counters are gathered first and passed to the constructor, so the new score starts
  // from them rather than from zero.
  ScoreProgress score;
  score.Score = ModeProgress->Score;
  score.SpeedBonusCounter = ModeProgress->SpeedBonusCounter;
  score.MultyMatchCounter = ModeProgress->MultyMatchCounter;
  score.TotalMultiMatchChain = ModeProgress->TotalMultiMatchChain;
  score.TotalSpeedBonusChain = ModeProgress->TotalSpeedBonusChain;
  score.HighestScore = ModeProgress->HighestScore;
  ScoreController = std::make_unique<Mosaro::ScoreController>(*Timer, score, info.SpeedBonusDeltaTime,
                                                              info.GetSpeedBonusMilestone());
  ConnectScore();
  TakeBestScore();
  FindController();
  ShareCommonClips();
}

// ---- the game


void BasicGameMode::StartGame() {
  ConnectController();
  if (ModeProgress) {
    // Levels count from 1, so a record holding 0 starts at 1, while one holding 7 starts at 7.
    CurrentLevel = ModeProgress->Level == 0 ? 1 : ModeProgress->Level;
  } else {
    CurrentLevel = GameInfo ? GameInfo->StartLevel : 1;
  }
  LoadLevelCatalogue();
  if (ModeProgress) {
    StartControllerRoutine(LoadLevel(0.0f, true));
  } else {
    // This call is virtual, so a mode kind can replace how a fresh game begins without touching
    // the restore path.
    startNewGame();
  }
  setEnvironmentOnScene(environmentTemplate_.Get());
}

void BasicGameMode::startNewGame() { StartControllerRoutine(LoadLevel(0.0f, false)); }

// Returns the mode to its starting state without loading a puzzle; RestartGame does that next.
// ModeProgress is left alone, which does not matter to startNewGame because it passes fromSave as
// false.
void BasicGameMode::ResetGame() {
  LevelsPassed = 0;
  HintsUsed = 0;
  if (Timer) {
    Timer->ResetTimer(World().GetClock());
    Timer->StopTimer();
  }
  if (Controller) Controller->DestroyGroup();
  // The stashed positions belong to the tiles of the board just destroyed and would not fit the
  // next one.
  TilePositionsStash.reset();
  CurrentLevel = GameInfo ? GameInfo->StartLevel : 1;
  if (ScoreController) ScoreController->ResetScores();
  pausedByUser_ = false;
}

void BasicGameMode::RestartGame() {
  // Routines are stopped before the reset, so that a load or fly-away animation still running
  // cannot work on the board while it is torn down and rebuilt.
  if (GameController* controller = GameController::Instance.Get()) controller->StopAllRoutines();
  ResetGame();
  startNewGame();
}

void BasicGameMode::PauseGame(bool byUser) {
  if (Timer) Timer->PauseTimer();
  if (Controller) Controller->SetInteractionEnabled(false);
  // Only a pause by the player sets the flag, and other pauses never clear it. After
  // PauseGame(true) then PauseGame(false), ResumeGame(false) returns early and only
  // ResumeGame(true) restarts the clock.
  if (byUser) {
    pausedByUser_ = true;
    CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
    if (common) PlayOnController(common->GamePause.Get());
  }
}

void BasicGameMode::ResumeGame(bool byUser) {
  // A pause by the player is lifted only by the player.
  if (pausedByUser_ && !byUser) return;
  if (Timer) Timer->ResumeTimer();
  if (Controller) Controller->SetInteractionEnabled(true);
  if (byUser) {
    pausedByUser_ = false;
    CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
    if (common) PlayOnController(common->GameResume.Get());
  }
}

void BasicGameMode::StartControllerRoutine(platform::Routine routine) const {
  GameController* controller = GameController::Instance.Get();
  if (!controller) {
    platform::log::Error("No game controller: a routine of the game mode is dropped");
    return;
  }
  controller->StartRoutine(std::move(routine));
}

// ---- the end


void BasicGameMode::RaiseOnGameOver(bool success) {
  // Every unsuccessful end is reported as TimeIsUp. The report is sent before the result record is
  // built, so it has already gone out if ExtractGameOverInfo throws.
  SceneServices().ReportGameEnd(this, success ? Enums::GameEndReason::Win : Enums::GameEndReason::TimeIsUp);
  platform::log::Info("Game over! Success: {}", success ? "True" : "False");
  OnGameOver(ExtractGameOverInfo(success));
}

// HintsUsed is written into the record before the event, so listeners see the final count. Input
// and clock are stopped before anyone is told, and the animation that destroys the board is
// started last. A null record is passed on to listeners as null.
void BasicGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  if (gameOverInfo) gameOverInfo->HintsUsed = HintsUsed;
  if (Controller) Controller->SetInteractionEnabled(false);
  if (Timer) Timer->StopTimer();
  if (GameController* controller = GameController::Instance.Get()) controller->GameEnd();
  OnGameOverAction.Invoke(gameOverInfo);
  StartControllerRoutine(GameOverAnimation());
}

platform::Routine BasicGameMode::GameOverAnimation() {
  TilesGroup* board = Board();
  // The animation lives in the coroutine's frame, which keeps it alive across the co_await below.
  // The handler holds handles rather than raw pointers because the mode or the board may be gone
  // when it runs.
  LevelBuildAnimation animation(BUILD_OFFSET_Y);
  animation.AnimationOrderByDes = true;
  animation.OnAnimationDone.Subscribe([self = platform::Handle<BasicGameMode>(this), flown = platform::Handle<TilesGroup>(board)] {
    // Only the board that flew away (a new game may have replaced it meanwhile).
    if (self && self->Controller && flown && self->Board() == flown.Get()) self->Controller->DestroyGroup();
  });
  co_await animation.StartAnimation(board);
}

std::shared_ptr<GameOverInfo> BasicGameMode::ExtractGameOverInfo(bool /*success*/) {
  // The mode is polymorphic, so typeid gives the class of the actual object and the message names
  // the mode kind that lacks an override.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The text is copied into a string before the free below, because __cxa_demangle returns a
  // malloc'd buffer the caller owns. On failure the mangled name is used, and freeing null does
  // nothing.
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  throw std::logic_error("ExtractGameOverInfo Not Implemented for " + name);
}

}  // namespace Velonti::Mosaro
