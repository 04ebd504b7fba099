#pragma once
// The base of every game mode: the rules of one kind of game (which puzzle comes next, what
// clearing a puzzle or running out of time does, which result the game-over screen gets) and
// everything the kinds share: the game clock, the score, loading a puzzle with its build
// animation, pause and resume, restart, the end of the game, sounds, tile pools and backdrop.
//
// A mode is made in two phases so that a mode kind's overrides are in force while it sets
// itself up: construct, then Initialize (new game) or Initialize(record) (restored game).
// Create and Restore do both, in the world (scene graph) the mode's game plays in:
//
//   auto mode = BasicGameMode::Create<PlainGameMode>(info, world);
//   auto restored = BasicGameMode::Restore<PlainGameMode>(record, info, world);
//
// The mode asks its world, never a global, for what the engine gives it: the board controller,
// pools, the clock, the preferences, the random streams.
//
// A mode is Tracked: handlers of its clock, score and board reach it through handles (and
// platform::Bind), so they do nothing once it has gone.
//
// The mode lives in the game scene: it finds the board controller on the object tagged
// "TilesRoot", and its level loads and game-over animation are routines of the live game
// controller (GameController::Instance), so a restart of the game cancels them.
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/TileStyle.h"
#include "board/TileStyleSet.h"
#include "board/TileType.h"
#include "board/TilesMatchInfo.h"
#include "board/Xml/Level.h"
#include "core/GameModeType.h"
#include "modes/GameModesAudioClips.h"
#include "modes/GameOverInfo.h"
#include "core/GameTimer.h"
#include "modes/ScoreController.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "progress/SavedGame.h"

namespace platform {
class Engine;
class SceneGraph;
}  // namespace platform

namespace Velonti::Mosaro {

class BasicGameModeInfo;
class BasicModeProgress;
class GameEventsBroadcaster;
class GameSceneServices;
class GameScreenDialogs;
class TilesGroupController;
class TilesGroup;
class Tile;

class BasicGameMode : public platform::Tracked, public SavedGame {
 public:
  // The tag of the board controller's scene object.
  static constexpr const char* kTilesRootTag = "TilesRoot";
  // Pools the base mode makes for the ordinary tiles and for the disappearance effect.
  static constexpr int kTilePoolSize = 50;
  static constexpr int kParticlesPoolSize = 10;
  // Seconds between clearing a puzzle and loading the next.
  static constexpr float kNextLevelDelay = 0.5f;
  // The free-tile cue: the preference (1 always, 0 never; unset: the first puzzles of every
  // game, kFreeTilesCueLevels of them).
  static constexpr const char* kShowFreeTilesPreference = "ShowFreeTiles";
  static constexpr int kFreeTilesCueLevels = 3;
  bool FreeTilesCueWanted(int levelNumber) const;

  // Makes a mode for a new game: nothing is set up until Initialize.
  explicit BasicGameMode(BasicGameModeInfo& info);
  virtual ~BasicGameMode();
  BasicGameMode(const BasicGameMode&) = delete;
  BasicGameMode& operator=(const BasicGameMode&) = delete;

  // A mode kind made and initialised for a new game.
  template <typename T, typename Info>
  static std::unique_ptr<T> Create(Info& info, platform::SceneGraph& world) {
    auto mode = std::make_unique<T>(info);
    mode->world_ = &world;
    mode->Initialize();
    return mode;
  }
  // A mode kind made and initialised from a saved record.
  template <typename T, typename Info>
  static std::unique_ptr<T> Restore(std::shared_ptr<BasicModeProgress> progressInfo, Info& info,
                                    platform::SceneGraph& world) {
    auto mode = std::make_unique<T>(info);
    mode->world_ = &world;
    mode->Initialize(std::move(progressInfo));
    return mode;
  }

  // The construction steps of a new game (resources and pools, audio, clock, score, best
  // score, board controller, backdrop, common clips). Throws when called twice.
  void Initialize();
  // The construction steps of a restored game: resources and pools, then UploadProgress.
  void Initialize(std::shared_ptr<BasicModeProgress> progressInfo);
  bool Initialized() const { return initialized_; }
  // The world the mode plays in, and its engine. Throws for a mode made without Create or
  // Restore (one that was never given a world).
  platform::SceneGraph& World() const;
  platform::Engine& Engine() const;

  // Height above their resting place at which new tiles are built.
  float BUILD_OFFSET_Y = 15.0f;
  // The configuration this mode was made from.
  platform::Handle<BasicGameModeInfo> GameInfo;
  // The board controller of the scene.
  platform::Handle<TilesGroupController> Controller;
  platform::Handle<GameModesAudioClips> AudioClips;
  int CurrentLevel = 0;  // the puzzle being played, from 1
  int LevelsPassed = 0;  // puzzles cleared in this game
  int HintsUsed = 0;     // hints taken in this game (a continued game counts from 0)
  std::unique_ptr<GameTimer> Timer;
  std::unique_ptr<Mosaro::ScoreController> ScoreController;
  // The saved record a restored game started from; cleared when its first puzzle starts.
  std::shared_ptr<BasicModeProgress> ModeProgress;
  // Clearing a puzzle does not load the next one by itself (ContinueLoadLevel does).
  bool ManualNextLevelLoad = false;
  // Resting positions of the tiles, in board order, while the build animation runs.
  std::optional<std::vector<glm::vec3>> TilePositionsStash;
  // Once per game over, with the result record.
  platform::Event<const std::shared_ptr<GameOverInfo>&> OnGameOverAction;

  // The style set in use, the backdrop template taken from the configuration, the materials
  // reserved per style kind for the builder, the backdrop object in the scene.
  TileStyleSet* StyleSet() const { return styleSet_.Get(); }
  const platform::ObjectTemplate* EnvironmentTemplate() const { return environmentTemplate_.Get(); }
  const ReservedMaterialsMap& ReservedMaterials() const { return reservedMaterials_; }
  platform::SceneObject* EnvironmentObject() const { return environmentObject_.Get(); }
  bool PausedByUser() const { return pausedByUser_; }
  // The board of the board controller, or none.
  TilesGroup* Board() const;

  // The kind of mode.
  virtual GameModeType ModeType() const = 0;
  // The live game controller's services (built-in ones without a controller): the way of the
  // mode's rules to sound, ads, analytics, achievements and leaderboards.
  static GameSceneServices& SceneServices();
  // What the progress store asks of a running game (BasicGameModeSave.cpp): the base fills the
  // clock, level, score counters, rotations and tiles; a mode with a record kind of its own
  // fills its members too.
  SaveConfiguration* SavedConfiguration() const override;
  void FillSaveRecord(BasicModeProgress& record) const override;
  int TitleScore() const override;
  const GameTimer* SavedTimer() const override { return Timer.get(); }
  // Restores the state from a saved record: clock, score, level and board come back; the
  // clock and the score are new objects.
  virtual void UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info);

 protected:
  virtual void loadResources(BasicGameModeInfo& info);
  virtual void poolObjectsForMode();
  virtual TileStyle* getStyleFromSet(TileType type);
  virtual void reserveMaterialsForMode(TileStyle* style);
  virtual void destroyPools();

 public:
  virtual void StartGame();
  // The reason the clock gives for the seconds a hint takes.
  static constexpr const char* kHintTimeReason = "hint_time";
  // The hint: the board controller lights a free pair that keeps the board clearable (any free
  // pair when the solver cannot tell); in a timed game the configuration's HintTimeCost comes
  // off the clock. Counted in HintsUsed and the result record, reported to analytics. False,
  // with nothing taken, when no hint can be given now (no board at rest, paused, no free pair).
  bool RequestHint();
  // Whether a hint may be asked now: a board that takes presses, no reshuffle, not paused (the
  // hint button shows dimmed otherwise). A board without a free pair is found out by the request.
  bool CanHint() const;
  virtual void ResetGame();
  virtual void RestartGame();

 protected:
  virtual void startNewGame();

 public:
  virtual void PauseGame(bool byUser);
  virtual void ResumeGame(bool byUser);
  virtual void OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo);
  // The result record; the base has none and throws.
  virtual std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success);
  // The per-frame step: the clock, then the score.
  virtual void Tick();
  virtual void OnTilesMatched(const TilesMatchInfo& matchInfo);
  // Loads and builds one puzzle; a routine of the game controller.
  virtual platform::Routine LoadLevel(float delay, bool fromSave);
  // The puzzle to build next, or none.
  virtual const Xml::Level* GetNextLevel();
  virtual void OnLevelDone();
  virtual void OnLevelLoaded();
  virtual void OnLevelStarted();
  virtual void OnTimeIsUp();
  virtual void OnTimeAdded(float seconds, const std::string& reason);
  virtual void InitAudio(GameModesAudioClips* audioClips);
  virtual void setEnvironmentOnScene(const platform::ObjectTemplate* environmentTemplate);
  // Releases what the mode owns (its pools).
  virtual void DestroyGameMode();

  // Reports the end to analytics, logs "Game over! Success: True|False" and ends the game with
  // the record of ExtractGameOverInfo.
  void RaiseOnGameOver(bool success);
  // Loads the next puzzle after the usual delay (when ManualNextLevelLoad is set).
  void ContinueLoadLevel();
  // Fills TilePositionsStash with the resting places of the tiles of the board.
  void stashTilePositions();

 protected:
  // A result record of a scored kind, with the score, the highest single award and the best
  // score before this game filled in.
  template <typename T>
  std::shared_ptr<T> MakeScoredGameOverInfo(bool success) const {
    auto info = std::make_shared<T>(success);
    if (ScoreController) {
      info->Score = ScoreController->Score();
      info->HighScore = ScoreController->HighestScore();
      info->BestScore = ScoreController->BestScore();
    }
    return info;
  }
  // The live game controller's game-screen dialogs (built-in ones without a controller).
  static GameScreenDialogs& ScreenDialogs();
  // The clock ran out: "Time is up!" (a warning: it is how a timed game ends, not a fault) and
  // the time-up clip. True when a rewarded video is ready to buy extra time; otherwise
  // "Rewarded isnt ready" and false.
  bool AnnounceTimeIsUp();
  void PlayTimeIsUp();
  // Plays a common clip once on the board controller's sound source.
  void PlayOnController(const platform::AudioClipPtr& clip, float volume = 1.0f) const;
  // Starts a routine on the live game controller (logged and dropped without one).
  void StartControllerRoutine(platform::Routine routine) const;
  // The fly-away animation of a game over; it destroys the board at its end.
  platform::Routine GameOverAnimation();

 private:
  // The live game controller's event hub, or none.
  static GameEventsBroadcaster* Hub();
  // Loads the configuration's level catalogue (problems are logged).
  void LoadLevelCatalogue();
  void OnCountdown(int seconds);
  void OnReshuffleStarted();
  void ConnectTimer();
  void TakeBestScore();
  // The score's questions and achievements: BackToBack only in the collection mode; what it
  // earns goes to the games service through the scene's services.
  void ConnectScore();
  void FindController();
  void ShareCommonClips();
  void ConnectController();
  void DisconnectController();

  BasicGameModeInfo& info_;  // the configuration given at construction
  platform::SceneGraph* world_ = nullptr;  // set by Create and Restore
  platform::Handle<const platform::ObjectTemplate> environmentTemplate_;
  platform::Handle<TileStyleSet> styleSet_;
  ReservedMaterialsMap reservedMaterials_;
  bool pausedByUser_ = false;
  platform::ObjectHandle environmentObject_;
  bool initialized_ = false;
  // The controller this mode listens to, and its tokens.
  platform::Handle<TilesGroupController> listened_;
  platform::EventToken pauseToken_;
  platform::EventToken resumeToken_;
  platform::EventToken reshuffleToken_;
};

}  // namespace Velonti::Mosaro
