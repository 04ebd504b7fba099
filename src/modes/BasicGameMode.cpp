/*
 * Runs one game of a mode, from a configuration or a saved record to the game's end. Initialize
 * loads the resources and sets up the clock, the score and the link to the board controller;
 * StartGame then reads the level catalogue and starts LoadLevel, a routine that builds a board,
 * animates it in and starts the clock. An emptied board leads through OnLevelDone to the next
 * level, and time running out leads to RaiseOnGameOver. Handlers on the clock, the controller and
 * the board reach the mode through self_, which the destructor clears.
 */
#include "modes/BasicGameMode.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "board/BaseEnvironment.h"
#include "board/GemTileInfo.h"
#include "board/LevelBuildAnimation.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/Xml/LevelInfoParser.h"
#include "core/ObjectPooler.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "progress/BasicModeProgress.h"
#include "progress/ProgressController.h"

namespace Velonti::Mosaro {
namespace {

// Without a GameController a static object stands in, so callers get a reference and need no null
// test.
GameSceneServices& Services() {
  static GameSceneServices fallback;
  return GameController::Instance ? GameController::Instance->Services() : fallback;
}

GameScreenDialogs& Dialogs() {
  static GameScreenDialogs fallback;
  return GameController::Instance ? GameController::Instance->Dialogs() : fallback;
}

// Unlike Services and Dialogs this can return null, when there is no controller or it has no
// broadcaster, so the result has to be tested.
GameEventsBroadcaster* Hub() {
  GameController* controller = GameController::Instance.Get();
  return controller ? controller->EventsBroadcaster.get() : nullptr;
}

}  // namespace

// self_ is a shared cell holding the address of this mode. Subscribers keep a weak_ptr to the
// cell, so once the mode is gone the lock fails or gives null and their handler does nothing.
BasicGameMode::BasicGameMode(BasicGameModeInfo& info)
    : GameInfo(&info), info_(info), self_(std::make_shared<BasicGameMode*>(this)) {}

// The cell is cleared first, so an event raised during the teardown no longer reaches the mode.
BasicGameMode::~BasicGameMode() {
  *self_ = nullptr;
  DisconnectController();
  // The score listens to the clock: it goes first.
  ScoreController.reset();
  Timer.reset();
}

// Sets up a new game; a second call of either overload throws. The order matters: loadResources
// supplies the clips, the score is built on the clock, TakeBestScore needs the score, and
// ShareCommonClips needs the controller.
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
  // The mode type is asked for on each call instead of being stored, and the answer is false once
  // the mode is gone.
  ScoreController->IsCollectionMode = [weak = std::weak_ptr<BasicGameMode*>(self_)] {
    auto self = weak.lock();
    return self && *self && (*self)->ModeType() == GameModeType::Origin;
  };
  TakeBestScore();
  FindController();
  setEnvironmentOnScene(environmentTemplate_.Get());
  ShareCommonClips();
}

// A null record is refused before the flag is set, so the object can still be initialised
// afterwards. The backdrop is left to StartGame, which sets it for new and restored games alike.
void BasicGameMode::Initialize(std::shared_ptr<BasicModeProgress> progressInfo) {
  if (initialized_) throw std::logic_error("BasicGameMode: initialised twice");
  if (!progressInfo) throw std::invalid_argument("BasicGameMode: a restored mode needs a saved record");
  initialized_ = true;
  loadResources(info_);
  UploadProgress(std::move(progressInfo), info_);
}

GameSceneServices& BasicGameMode::SceneServices() { return Services(); }

GameScreenDialogs& BasicGameMode::ScreenDialogs() { return Dialogs(); }

TilesGroup* BasicGameMode::Board() const { return Controller ? Controller->Board() : nullptr; }

void BasicGameMode::UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) {
  if (!progressInfo) throw std::invalid_argument("BasicGameMode::UploadProgress: no saved record");
  GameInfo = &info;
  ModeProgress = std::move(progressInfo);
  InitAudio(AudioClips.Get());
  // The score listens to the old clock, so it has to go before Timer is replaced below.
  ScoreController.reset();
  Timer = std::make_unique<GameTimer>(info.TimeLimit, ModeProgress->TimerSinceStart);
  ConnectTimer();
  // Only the score's values are taken from the record here. Its level number is read later by
  // StartGame and its tiles by LoadLevel.
  ScoreProgress score;
  score.Score = ModeProgress->Score;
  score.SpeedBonusCounter = ModeProgress->SpeedBonusCounter;
  score.MultyMatchCounter = ModeProgress->MultyMatchCounter;
  score.TotalMultiMatchChain = ModeProgress->TotalMultiMatchChain;
  score.TotalSpeedBonusChain = ModeProgress->TotalSpeedBonusChain;
  score.HighestScore = ModeProgress->HighestScore;
  ScoreController = std::make_unique<Mosaro::ScoreController>(*Timer, score, info.SpeedBonusDeltaTime,
                                                              info.GetSpeedBonusMilestone());
  ScoreController->IsCollectionMode = [weak = std::weak_ptr<BasicGameMode*>(self_)] {
    auto self = weak.lock();
    return self && *self && (*self)->ModeType() == GameModeType::Origin;
  };
  TakeBestScore();
  FindController();
  ShareCommonClips();
}

// ---- resources, pools, backdrop

void BasicGameMode::loadResources(BasicGameModeInfo& info) {
  environmentTemplate_ = info.GetEnvironmentTemplate();
  // The configuration keeps its style set: a later game made from it needs it again.
  TileStyleSet* set = info.StyleSet.Get();
  styleSet_ = set ? set : info.LoadStyleSet();
  if (!styleSet_) platform::log::Error("Mode configuration '{}' has no style set: no board can be built", info.Name());
  AudioClips = info.LoadAudioClips();
  // Has to come last, because it reads the styles out of styleSet_, chosen above.
  poolObjectsForMode();
}

void BasicGameMode::poolObjectsForMode() {
  // The materials are gathered ahead of any board, and LoadLevel passes the collection to each
  // TilesBuilder.
  for (TileType type : {TileType::Simple, TileType::SpecialGem, TileType::SpecialTime, TileType::SpecialWild}) {
    reserveMaterialsForMode(getStyleFromSet(type));
  }
  auto pool = [this](const platform::ObjectTemplate* objectTemplate, int count) {
    if (!objectTemplate) return;
    // A pool that already exists is kept as it is, whatever its size.
    if (!ObjectPooler::HasObjectPool(objectTemplate)) {
      ObjectPooler::CreatePoolFromTemplate(objectTemplate, count, true, false);
    }
  };
  // Only the main style's template and the particles get a pool here; for the special styles just
  // the materials are reserved.
  if (TileStyle* main = getStyleFromSet(TileType::Simple)) pool(main->Template(), kTilePoolSize);
  if (styleSet_) pool(styleSet_->Particles.Get(), kParticlesPoolSize);
}

// Returns null without a style set or when the set lacks the style, so callers have to test the
// result. A type with no case of its own gets the main style.
TileStyle* BasicGameMode::getStyleFromSet(TileType type) {
  TileStyleSet* set = styleSet_.Get();
  if (!set) return nullptr;
  switch (type) {
    case TileType::SpecialTime: return set->SpecialTimeTileInfo.Get();
    case TileType::SpecialWild: return set->SpecialWildTileInfo.Get();
    case TileType::SpecialGem: return set->SpecialGemTileInfo.Get();
    // The replacement style hangs on the gem's style and not on the set, so it exists only where
    // the set has a gem style.
    case TileType::SpecialGemReplaced: {
      GemTileInfo* gem = set->SpecialGemTileInfo.Get();
      return gem ? gem->GemReplacementTileStyle.Get() : nullptr;
    }
    case TileType::Simple:
    default: return set->MainStyle.Get();
  }
}

void BasicGameMode::reserveMaterialsForMode(TileStyle* style) {
  if (!style) return;
  const auto key = StyleKey(*style);
  // A style that fills two roles in the set is fetched only once.
  if (reservedMaterials_.contains(key)) return;
  reservedMaterials_.emplace(key, style->GetStyleMaterials());
}

// Also covers the special styles' templates, for which poolObjectsForMode makes no pool. That does
// no harm, since DestroyPool does nothing for a template without one.
void BasicGameMode::destroyPools() {
  for (TileType type : {TileType::Simple, TileType::SpecialTime, TileType::SpecialWild, TileType::SpecialGem,
                        TileType::SpecialGemReplaced}) {
    if (TileStyle* style = getStyleFromSet(type)) {
      if (const platform::ObjectTemplate* objectTemplate = style->Template()) ObjectPooler::DestroyPool(objectTemplate);
    }
  }
  if (styleSet_) {
    if (const platform::ObjectTemplate* particles = styleSet_->Particles.Get()) ObjectPooler::DestroyPool(particles);
  }
}

// The backdrop is made once, at the origin without rotation, and reused by later calls; each
// call initialises it for this mode.
void BasicGameMode::setEnvironmentOnScene(const platform::ObjectTemplate* environmentTemplate) {
  if (!environmentObject_ && environmentTemplate) {
    platform::SceneObject& made = environmentTemplate->Instantiate();
    made.SetPosition(glm::vec3(0.0f));
    made.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    environmentObject_ = &made;
  }
  if (platform::SceneObject* environmentObject = environmentObject_.Get()) {
    if (BaseEnvironment* environment = environmentObject->GetComponent<BaseEnvironment>()) environment->Init(*this);
  }
}

void BasicGameMode::DestroyGameMode() { destroyPools(); }

// ---- audio

void BasicGameMode::InitAudio(GameModesAudioClips* audioClips) {
  AudioClips = audioClips;
  // Without a clip set or a music clip nothing is sent to the services, so their music setting
  // stays as it was.
  if (audioClips) {
    if (platform::AudioClipPtr music = audioClips->BackgroundMusic.Get()) Services().SetBackgroungMusic(music);
  }
}

// A missing clip, controller or sound source just means silence, so callers can pass a clip
// without testing it.
void BasicGameMode::PlayOnController(const platform::AudioClipPtr& clip, float volume) const {
  if (!clip || !Controller) return;
  if (platform::AudioSource* source = Controller->SoundSource()) source->PlayOneShot(clip, volume);
}

void BasicGameMode::ShareCommonClips() {
  if (!Controller) return;
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  // Null is assigned as well, so a clip left on the controller by an earlier mode does not linger.
  Controller->RotationAudioClip = common ? common->RotationAudioClip.Get() : nullptr;
}

// ---- clock and score

void BasicGameMode::ConnectTimer() {
  // With TimerEnabled off the clock still exists and ticks, but this mode does not listen to it,
  // so running out of time does not end the game.
  if (!GameInfo || !GameInfo->TimerEnabled || !Timer) return;
  const std::weak_ptr<BasicGameMode*> weak = self_;
  Timer->OnTimeIsUpAction.Subscribe([weak] {
    if (auto self = weak.lock(); self && *self) (*self)->OnTimeIsUp();
  });
  Timer->OnTimeAddedAction.Subscribe([weak](float seconds, const std::string& reason) {
    if (auto self = weak.lock(); self && *self) (*self)->OnTimeAdded(seconds, reason);
  });
  Timer->OnCountdownAction.Subscribe([weak](int seconds) {
    if (auto self = weak.lock(); self && *self) (*self)->OnCountdown(seconds);
  });
}

void BasicGameMode::TakeBestScore() {
  if (!ScoreController) return;
  const auto title = GameModesController::Instance().Progress().GetModeTitle(*this);
  // A mode with no title recorded yet starts from a best score of 0.
  ScoreController->SetBestScore(title ? title->BestScore : 0);
}

void BasicGameMode::FindController() {
  // Cleared before the search, so a failed one leaves no controller from before.
  Controller.Reset();
  if (platform::SceneObject* root = platform::Engine::Current().World().FindWithTag(kTilesRootTag)) {
    Controller = root->GetComponent<TilesGroupController>();
  }
  if (!Controller) platform::log::Error("No board controller on an object tagged \"{}\"", kTilesRootTag);
}

void BasicGameMode::Tick() {
  // The clock goes first, so the score's own tick runs after this frame's clock update.
  if (Timer) Timer->Tick();
  if (ScoreController) ScoreController->Tick();
}

void BasicGameMode::OnTimeIsUp() {
  if (AudioClips) PlayOnController(AudioClips->TimeIsUpAudioClip.Get());
  RaiseOnGameOver(false);
}

void BasicGameMode::OnCountdown(int /*seconds*/) {
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->TimerCountdownAudioClip.Get());
}

void BasicGameMode::OnTimeAdded(float seconds, const std::string& /*reason*/) {
  // Zero or negative additions make no sound.
  if (seconds <= 0.0f) return;
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->TimeAnimationLoopClip.Get(), 0.7f);
}

// ---- board controller

void BasicGameMode::ConnectController() {
  // Already listening to this controller, so the subscriptions stay as they are. An emptied handle
  // does not count as connected, even when both handles are empty.
  if (listened_ == Controller && listened_) return;
  DisconnectController();
  if (!Controller) return;
  listened_ = Controller;
  const std::weak_ptr<BasicGameMode*> weak = self_;
  pauseToken_ = Controller->OnGameTimerPauseRequest.Subscribe([weak] {
    // The false marks a pause asked for by the board, which leaves pausedByUser_ alone.
    if (auto self = weak.lock(); self && *self) (*self)->PauseGame(false);
  });
  resumeToken_ = Controller->OnGameTimerResumeRequest.Subscribe([weak] {
    if (auto self = weak.lock(); self && *self) (*self)->ResumeGame(false);
  });
  reshuffleToken_ = Controller->OnReshuffleStarted.Subscribe([weak] {
    if (auto self = weak.lock(); self && *self) (*self)->OnReshuffleStarted();
  });
}

void BasicGameMode::DisconnectController() {
  // Uses listened_ and not Controller, because FindController may have changed Controller since
  // the subscriptions were made. An empty handle means the old controller is gone and there is
  // nothing to unsubscribe from.
  if (TilesGroupController* controller = listened_.Get()) {
    controller->OnGameTimerPauseRequest.Unsubscribe(pauseToken_);
    controller->OnGameTimerResumeRequest.Unsubscribe(resumeToken_);
    controller->OnReshuffleStarted.Unsubscribe(reshuffleToken_);
  }
  listened_.Reset();
}

void BasicGameMode::OnReshuffleStarted() {
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->Reshuffle.Get(), 1.0f);
}

// ---- the game

void BasicGameMode::StartGame() {
  ConnectController();
  if (ModeProgress) {
    // Level numbers start at 1, so a record holding 0 starts at level 1, while one holding 5 goes
    // on at 5.
    CurrentLevel = ModeProgress->Level == 0 ? 1 : ModeProgress->Level;
  } else {
    CurrentLevel = GameInfo ? GameInfo->StartLevel : 1;
  }
  const std::string source = GameInfo ? GameInfo->LevelsSource : std::string();
  if (std::optional<std::string> text = platform::Resources::Current().LoadText(source)) {
    // A catalogue that cannot be read leaves the previous one in place, and the game goes on with
    // that. If there was none, GetNextLevel finds no level and LoadLevel ends the game.
    try {
      Xml::LevelInfoParser::LoadLevelsInfo(*text);
    } catch (const Xml::LevelsInfoError& error) {
      platform::log::Error("Level catalogue '{}' cannot be read: {}", source, error.what());
    }
  } else {
    platform::log::Error("Level catalogue '{}' not found", source);
  }
  if (ModeProgress) {
    StartControllerRoutine(LoadLevel(0.0f, true));
  } else {
    startNewGame();
  }
  // For a restored game this is the first time the backdrop is made; for a new one it initialises
  // again the backdrop made by Initialize.
  setEnvironmentOnScene(environmentTemplate_.Get());
}

void BasicGameMode::startNewGame() { StartControllerRoutine(LoadLevel(0.0f, false)); }

// Brings clock, score, board and counters back to the start without loading a level. CurrentLevel
// comes from the configuration, even when the game was restored from a record.
void BasicGameMode::ResetGame() {
  LevelsPassed = 0;
  if (Timer) {
    Timer->ResetTimer();
    Timer->StopTimer();
  }
  if (Controller) Controller->DestroyGroup();
  TilePositionsStash.reset();
  CurrentLevel = GameInfo ? GameInfo->StartLevel : 1;
  if (ScoreController) ScoreController->ResetScores();
  pausedByUser_ = false;
}

void BasicGameMode::RestartGame() {
  // The mode's routines run on the GameController. Stopping them first keeps a LoadLevel still
  // waiting out its delay from inserting its board after the reset.
  if (GameController* controller = GameController::Instance.Get()) controller->StopAllRoutines();
  ResetGame();
  startNewGame();
}

// The flag separates the player's pause from one asked for by the board. If the player pauses
// during a board pause, the board's later resume request is ignored and only the player's own
// resume starts the clock again.
void BasicGameMode::PauseGame(bool byUser) {
  if (Timer) Timer->PauseTimer();
  if (Controller) Controller->SetInteractionEnabled(false);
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

// Hands the routine to the GameController, which is why RestartGame can stop it there.
void BasicGameMode::StartControllerRoutine(platform::Routine routine) const {
  GameController* controller = GameController::Instance.Get();
  if (!controller) {
    platform::log::Error("No game controller: a routine of the game mode is dropped");
    return;
  }
  controller->StartRoutine(std::move(routine));
}

platform::Routine BasicGameMode::LoadLevel(float delay, bool fromSave) {
  // Clock and input stay off through the delay and the animation; the OnAnimationDone handler
  // below turns them on again.
  if (Timer) Timer->StopTimer();
  if (Controller) Controller->SetInteractionEnabled(false);
  co_await platform::WaitSeconds{delay};

  if (!Controller || !styleSet_) {
    platform::log::Error("A level cannot be loaded without a board controller and a style set");
    co_return;
  }
  TilesBuilder builder(Controller->Object(), *styleSet_, reservedMaterials_, ModeType() == GameModeType::Origin);
  // The saved board is used only when the record holds tiles. A record without tiles still sets
  // the level number, but its board is built afresh from the catalogue.
  const BasicModeProgress* record = fromSave && ModeProgress && !ModeProgress->TilesInfo.empty() ? ModeProgress.get() : nullptr;
  const Xml::Level* level = record ? nullptr : GetNextLevel();
  if (!record && !level) {
    // A catalogue without the level the game has reached cannot go on: the game is lost rather
    // than left without a board.
    platform::log::Error("No level to build for level number {}: the game ends", CurrentLevel);
    RaiseOnGameOver(false);
    co_return;
  }
  std::unique_ptr<TilesGroup> built;
  try {
    // Exactly one of level and record is set at this point. The board is built BUILD_OFFSET_Y
    // above its place, and the animation brings it down by the same amount.
    built = builder.BuildLevel(BUILD_OFFSET_Y, level, record);
  } catch (const LevelBuildError& error) {
    platform::log::Error("Level {} cannot be built: {}", CurrentLevel, error.what());
    co_return;
  }
  TilesGroup& board = *built;
  // Kept only to be compared with Board() after the animation. It must not be dereferenced then,
  // since the board may have been destroyed or replaced in the meantime.
  const TilesGroup* const builtBoard = built.get();
  Controller->InsertTilesGroup(std::move(built));
  const std::weak_ptr<BasicGameMode*> weak = self_;
  // Each board is a new object, so the subscription is made again for every level.
  board.OnTilesEmptyAction.Subscribe([weak] {
    if (auto self = weak.lock(); self && *self) (*self)->OnLevelDone();
  });
  OnLevelLoaded();

  LevelBuildAnimation animation(-BUILD_OFFSET_Y);
  // The clip handle is copied into the handler, so playing an impact does not go through the
  // board.
  animation.OnTileImpactAction.Subscribe([clips = board.AudioClips](Tile& tile) {
    if (const TileAudioClips* set = clips.Get()) set->PlayImpactSound(tile.GetSoundSource());
  });
  animation.OnAnimationDone.Subscribe([this] {
    if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelBuilt();
    // The tiles now stand in their final places, so the stashed positions are no longer needed.
    TilePositionsStash.reset();
    if (Timer) Timer->StartTimer();
    OnLevelStarted();
  });
  // Has to run before the animation moves any tile, because the landing places are worked out from
  // the raised positions.
  stashTilePositions();
  co_await animation.StartAnimation(&board);
  // The faces are dealt at random: a new board may offer no pair at all. Judged once the tiles
  // have landed for good (and only while this board is still the one in play).
  if (TilesGroup* current = Board(); current && current == builtBoard) current->CheckStuck();
}

void BasicGameMode::stashTilePositions() {
  TilesGroup* board = Board();
  if (!board) {
    TilePositionsStash.reset();
    return;
  }
  std::vector<glm::vec3> positions;
  positions.reserve(board->Tiles.size());
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (const TileHandle& tile : board->Tiles) {
    // Takes the build offset off again: with an offset of 10, a tile now at height 13 is stored at
    // 3. An empty handle still adds an entry, so that index i in the stash matches index i in
    // Tiles.
    positions.push_back(tile ? tile->Object().Position() - up * BUILD_OFFSET_Y : glm::vec3(0.0f));
  }
  TilePositionsStash = std::move(positions);
}

const Xml::Level* BasicGameMode::GetNextLevel() {
  // Tested first because the parser's lookups throw when no catalogue has been loaded.
  if (!Xml::LevelInfoParser::HasInfos()) {
    platform::log::Error("No level catalogue is loaded: no level {}", CurrentLevel);
    return nullptr;
  }
  const int n = CurrentLevel;
  // The conditional yields a temporary copy of the list, and binding it to a const reference keeps
  // it alive until the function returns.
  const auto& balance = GameInfo ? GameInfo->LevelsBalance : std::vector<LevelDifficulty>{};
  const Xml::Level* level = nullptr;
  // Levels within the balance list are chosen by difficulty, later ones by id. With five entries,
  // level 3 uses the MinDifficulty of entry 2, and level 6 looks for the Id "6".
  if (n > static_cast<int>(balance.size()) || n < 1) {
    level = Xml::LevelInfoParser::GetLevelInfo(n);
  } else {
    level = Xml::LevelInfoParser::GetLevelByDifficulty(balance[static_cast<size_t>(n - 1)].MinDifficulty);
  }
  if (!level) platform::log::Error("The level catalogue has no level for level number {}", n);
  return level;
}

void BasicGameMode::OnLevelLoaded() {
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelLoaded();
}

void BasicGameMode::OnLevelStarted() {
  if (Controller) Controller->SetInteractionEnabled(true);
  if (TilesGroup* board = Board()) {
    const std::weak_ptr<BasicGameMode*> weak = self_;
    // Matches are listened to only from here on, once the board has landed.
    board->OnTilesMatched.Subscribe([weak](const TilesMatchInfo& match) {
      if (auto self = weak.lock(); self && *self) (*self)->OnTilesMatched(match);
    });
  }
  // The record has done its work once its board is in play. While it is set, StartGame would
  // restore it instead of starting a new game.
  ModeProgress.reset();
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelStarted();
}

void BasicGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  // Scored first, so the speed bonus counter that picks the match sound below is read after this
  // match has been counted.
  if (ScoreController) ScoreController->ScoreMatch(matchInfo);
  // Other matches score as well, but without a match sound.
  if (!matchInfo.ManualMatch || !ScoreController) return;
  TilesGroup* board = Board();
  if (board && board->AudioClips && Controller) {
    board->AudioClips->PlayMatchSound(ScoreController->SpeedBonusCounter(), Controller->SoundSource());
  }
}

void BasicGameMode::OnLevelDone() {
  // The counters move on before the event is raised, so its listeners already see the next level's
  // number.
  CurrentLevel += 1;
  LevelsPassed += 1;
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelPassed();
  // With ManualNextLevelLoad set, nothing more happens until ContinueLoadLevel is called.
  if (!ManualNextLevelLoad) StartControllerRoutine(LoadLevel(kNextLevelDelay, false));
}

void BasicGameMode::ContinueLoadLevel() { StartControllerRoutine(LoadLevel(kNextLevelDelay, false)); }

// ---- the end

void BasicGameMode::RaiseOnGameOver(bool success) {
  // Every end without success is reported as TimeIsUp, including the one LoadLevel raises when it
  // finds no level.
  Services().ReportGameEnd(this, success ? Enums::GameEndReason::Win : Enums::GameEndReason::TimeIsUp);
  platform::log::Info("Game over! Success: {}", success ? "True" : "False");
  OnGameOver(ExtractGameOverInfo(success));
}

void BasicGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  // Input and clock are stopped before the controller and the listeners hear of the end, so they
  // find a game at rest.
  if (Controller) Controller->SetInteractionEnabled(false);
  if (Timer) Timer->StopTimer();
  if (GameController* controller = GameController::Instance.Get()) controller->GameEnd();
  OnGameOverAction.Invoke(gameOverInfo);
  StartControllerRoutine(GameOverAnimation());
}

platform::Routine BasicGameMode::GameOverAnimation() {
  TilesGroup* board = Board();
  // The offset has the opposite sign to the one in LoadLevel, so the tiles leave upwards, the way
  // they came.
  LevelBuildAnimation animation(BUILD_OFFSET_Y);
  animation.AnimationOrderByDes = true;
  animation.OnAnimationDone.Subscribe([this, board] {
    // Only the board that flew away (a new game may have replaced it meanwhile).
    if (Controller && Board() == board && board) Controller->DestroyGroup();
  });
  co_await animation.StartAnimation(board);
}

// A mode whose game can end has to override this, because RaiseOnGameOver calls it and this
// version throws with the name of the actual class.
std::shared_ptr<GameOverInfo> BasicGameMode::ExtractGameOverInfo(bool /*success*/) {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it is released with free after the name has been
  // copied. On failure the mangled name is used, and freeing null does nothing.
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  throw std::logic_error("ExtractGameOverInfo Not Implemented for " + name);
}

}  // namespace Velonti::Mosaro
