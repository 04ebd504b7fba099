// The game mode's puzzles: the next level of the catalogue by the configuration's balance, a
// level built (or a saved board restored) with its build animation, and what follows a match
// and a cleared board.
#include "modes/BasicGameMode.h"

#include "board/FaceParity.h"
#include "board/LevelBuildAnimation.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/Xml/LevelInfoParser.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameController.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

// A catalogue that is missing or that the parser rejects is only logged here. The consequence
// comes later: when no infos are held, GetNextLevel returns null and LoadLevel ends the game.
void BasicGameMode::LoadLevelCatalogue() {
  const std::string source = GameInfo ? GameInfo->LevelsSource : std::string();
  if (std::optional<std::string> text = platform::Resources::Current().LoadText(source)) {
    try {
      Xml::LevelInfoParser::LoadLevelsInfo(*text);
    } catch (const Xml::LevelsInfoError& error) {
      platform::log::Error("Level catalogue '{}' cannot be read: {}", source, error.what());
    }
  } else {
    platform::log::Error("Level catalogue '{}' not found", source);
  }
}

// Runs as a coroutine: clock and input are shut off first and come back only in the animation's
// done handler, so the player can neither lose time nor touch tiles during the delay and the fall.
platform::Routine BasicGameMode::LoadLevel(float delay, bool fromSave) {
  if (Timer) Timer->StopTimer();
  if (Controller) Controller->SetInteractionEnabled(false);
  co_await platform::WaitSeconds{delay};

  if (!Controller || !styleSet_) {
    platform::log::Error("A level cannot be loaded without a board controller and a style set");
    co_return;
  }
  TilesBuilder builder(Controller->Object(), *styleSet_, reservedMaterials_, ModeType() == GameModeType::Origin);
  // A saved board that can never be cleared (written by an older game) is mended before it is
  // built, or the continued game would be stuck on it.
  if (fromSave && ModeProgress && !ModeProgress->TilesInfo.empty()) {
    if (const SavedTilesRepair repair = FaceParity::RepairSavedTiles(ModeProgress->TilesInfo); repair.Visible() > 0) {
      platform::log::Warning("The saved board had tiles with an odd count: {} taken away, {} given another face",
                             repair.removed, repair.refaced);
    }
  }
  // Exactly one source is used, and a saved board wins, so a restore takes no draw from the level
  // stream. Emptiness is tested again because the repair may have taken tiles away; a record left
  // empty falls through to a catalogue level.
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
    // The optional keeps the board copy alive while BuildLevel works through the pointer to it.
    const std::optional<SavedBoard> saved = record ? std::optional<SavedBoard>(record->Board()) : std::nullopt;
    built = builder.BuildLevel(BUILD_OFFSET_Y, level, saved ? &*saved : nullptr);
  } catch (const LevelBuildError& error) {
    platform::log::Error("Level {} cannot be built: {}", CurrentLevel, error.what());
    co_return;
  }
  TilesGroup& board = *built;
  // Ownership moves to the controller on the next line, so the handle is taken now; after the
  // animation it tells whether this board still exists and is still the current one.
  const platform::Handle<TilesGroup> builtBoard(built.get());
  Controller->InsertTilesGroup(std::move(built));
  board.OnTilesEmptyAction.Subscribe(platform::Bind(this, &BasicGameMode::OnLevelDone));
  OnLevelLoaded();

  LevelBuildAnimation animation(-BUILD_OFFSET_Y);
  animation.OnTileImpactAction.Subscribe([clips = board.AudioClips](Tile& tile) {
    if (const TileAudioClips* set = clips.Get()) set->PlayImpactSound(tile.GetSoundSource());
  });
  // The stash must go once the tiles have landed: FillSaveRecord prefers it to a tile's own
  // position. Clock and input start last, after the hub has heard that the board is built.
  animation.OnAnimationDone.Subscribe([this] {
    if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelBuilt();
    TilePositionsStash.reset();
    if (Timer) Timer->StartTimer();
    OnLevelStarted();
  });
  // Taken before the fall starts, while each tile still stands exactly BUILD_OFFSET_Y above its
  // cell.
  stashTilePositions();
  co_await animation.StartAnimation(&board);
  // The faces are dealt at random: a new board may offer no pair at all. Judged once the tiles
  // have landed for good (and only while this board is still the one in play).
  if (TilesGroup* current = Board(); current && current == builtBoard.Get()) current->CheckStuck();
}

// Records where the tiles will rest, for a save made during the fall. A tile built at height
// BUILD_OFFSET_Y + 2 is stashed at height 2.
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
    // An empty handle still gets an entry, because FillSaveRecord matches stash and tiles by
    // index.
    positions.push_back(tile ? tile->Object().Position() - up * BUILD_OFFSET_Y : glm::vec3(0.0f));
  }
  TilePositionsStash = std::move(positions);
}

const Xml::Level* BasicGameMode::GetNextLevel() {
  if (!Xml::LevelInfoParser::HasInfos()) {
    platform::log::Error("No level catalogue is loaded: no level {}", CurrentLevel);
    return nullptr;
  }
  const int n = CurrentLevel;
  // The conditional yields a temporary vector, and binding it to a const reference keeps it alive
  // to the end of the method.
  const auto& balance = GameInfo ? GameInfo->LevelsBalance : std::vector<LevelDifficulty>{};
  const Xml::Level* level = nullptr;
  // The balance covers levels 1 to its size. With 5 entries, level 3 draws by the MinDifficulty of
  // entry 2, while level 6 is looked up by its own number. The lower bound also keeps n - 1 from
  // going negative.
  if (n > static_cast<int>(balance.size()) || n < 1) {
    level = Xml::LevelInfoParser::GetLevelInfo(n);
  } else {
    level = Xml::LevelInfoParser::GetLevelByDifficulty(balance[static_cast<size_t>(n - 1)].MinDifficulty,
                                                     &Engine().Rng().Stream(Xml::LevelsInfo::kDrawSeedStream));
  }
  if (!level) platform::log::Error("The level catalogue has no level for level number {}", n);
  return level;
}

void BasicGameMode::OnLevelLoaded() {
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelLoaded();
}

// A stored preference overrides the level rule both ways: 0 hides the cue even on the first
// levels, any other number shows it on later ones too.
bool BasicGameMode::FreeTilesCueWanted(int levelNumber) const {
  platform::Preferences& prefs = Engine().Prefs();
  if (prefs.HasKey(kShowFreeTilesPreference)) return prefs.GetInt(kShowFreeTilesPreference) != 0;
  return levelNumber <= kFreeTilesCueLevels;
}

void BasicGameMode::OnLevelStarted() {
  if (Controller) Controller->SetInteractionEnabled(true);
  if (TilesGroup* board = Board()) {
    board->SetShowFreeTiles(FreeTilesCueWanted(CurrentLevel));
    board->OnTilesMatched.Subscribe(platform::Bind(this, &BasicGameMode::OnTilesMatched));
  }
  // The record has served its purpose once the restored board is in play; a later LoadLevel must
  // not build from it again.
  ModeProgress.reset();
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelStarted();
}

// Every match is scored, but only a manual one is heard. Scoring comes first because the sound is
// chosen with the speed bonus counter as it stands after this match.
void BasicGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  if (ScoreController) ScoreController->ScoreMatch(matchInfo);
  if (!matchInfo.ManualMatch || !ScoreController) return;
  TilesGroup* board = Board();
  if (board && board->AudioClips && Controller) {
    board->AudioClips->PlayMatchSound(ScoreController->SpeedBonusCounter(), Controller->SoundSource());
  }
}

void BasicGameMode::OnLevelDone() {
  // Counted up before the hub is told and the load begins, so listeners and GetNextLevel already
  // see the new number.
  CurrentLevel += 1;
  LevelsPassed += 1;
  if (GameEventsBroadcaster* hub = Hub()) hub->RaiseOnLevelPassed();
  if (!ManualNextLevelLoad) StartControllerRoutine(LoadLevel(kNextLevelDelay, false));
}

// The other half of ManualNextLevelLoad: OnLevelDone then starts no load, and the next board comes
// only through this call.
void BasicGameMode::ContinueLoadLevel() { StartControllerRoutine(LoadLevel(kNextLevelDelay, false)); }
}  // namespace Velonti::Mosaro
