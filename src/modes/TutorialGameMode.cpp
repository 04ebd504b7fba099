/*
 * Steps through a fixed list of lessons by CurrentLevel, which picks the level to build and tells
 * when the last one is cleared. Earlier lessons go through the base's OnLevelDone; the last raises
 * OnTutorialEndAction instead. The dialog answers then choose the next configuration, and PlayNext
 * both returns it and records it in GameModesController.
 */
#include "modes/TutorialGameMode.h"

#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "board/Xml/LevelInfoParser.h"
#include "modes/GameModesController.h"
#include "modes/DashGameModeInfo.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/TutorialInfo.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

// The grey of a blocked tile while the tutorial explains it (128, 128, 128, 255).
const platform::Color kBlockedGrey(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);

}  // namespace

// The ids must match those in the level catalogue, and their order is the order of play.
TutorialGameMode::TutorialGameMode(TutorialGameModeInfo& info)
    : BasicGameMode(info),
      gameInfo(&info),
      _levelsToPlay{"01_Learn_to_Match", "02_Learn_To_Keyboard_Rotate", "03_Learn_Free_Tiles",
                    "04_Practice_Free_Tiles", "05_Learn_Speed_Bonus"} {
  ManualNextLevelLoad = true;
}

void TutorialGameMode::StartGame() {
  BasicGameMode::StartGame();
  // Set after the base start, so the first lesson applies whatever index the base leaves behind.
  CurrentLevel = 0;
}

void TutorialGameMode::ResetGame() {
  BasicGameMode::ResetGame();
  CurrentLevel = 0;
}

const Xml::Level* TutorialGameMode::GetNextLevel() {
  // Guards the array access below: 0 to 4 are valid. An index of 5 returns null without an error,
  // unlike a missing catalogue or lesson.
  if (CurrentLevel < 0 || CurrentLevel >= kLessonsCount) return nullptr;
  if (!Xml::LevelInfoParser::HasInfos()) {
    platform::log::Error("No level catalogue is loaded: no tutorial lesson {}", CurrentLevel + 1);
    return nullptr;
  }
  const std::string& id = _levelsToPlay[static_cast<size_t>(CurrentLevel)];
  const Xml::Level* level = Xml::LevelInfoParser::GetLevelInfo(id);
  if (!level) platform::log::Error("The level catalogue has no tutorial lesson '{}'", id);
  return level;
}

void TutorialGameMode::OnLevelDone() {
  // At index 4, 4 + 1 equals 5 and the tutorial ends. The base is not called then, so it does not
  // count this lesson.
  if (CurrentLevel + 1 == kLessonsCount) {
    OnTutorialEnd();
    return;
  }
  BasicGameMode::OnLevelDone();
}

std::shared_ptr<GameOverInfo> TutorialGameMode::ExtractGameOverInfo(bool success) {
  auto info = MakeScoredGameOverInfo<ScoredGameOverInfo>(success);
  return info;
}

void TutorialGameMode::OnTutorialEnd() {
  platform::log::Info("Tutorial done");
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->TutorialComplete.Get());
  // Raised last and even without a clip, so the sound has been requested before a subscriber moves
  // on.
  OnTutorialEndAction.Invoke();
}

void TutorialGameMode::MarkUnmarkBloced(bool mark) {
  TilesGroup* board = Board();
  if (!board) return;
  for (const TileHandle& handle : board->Tiles) {
    Tile* tile = handle.Get();
    // The blocked state is read anew on each call, so marking and unmarking reach the same tiles
    // only if none changes state in between.
    if (!tile || !tile->IsBlocked()) continue;
    if (mark) {
      tile->SetMaterialColor(kBlockedGrey);
    } else {
      tile->SetInitMaterial();
    }
  }
}

// ---- end and skip

std::string TutorialGameMode::CompleteButtonKey(const BasicGameModeInfo* rootGameInfo) {
  if (!rootGameInfo) return kCompleteButtonOther;
  if (dynamic_cast<const DashGameModeInfo*>(rootGameInfo)) return kCompleteButtonEndless;
  if (dynamic_cast<const OriginsGameModeInfo*>(rootGameInfo)) return kCompleteButtonCollection;
  return kCompleteButtonOther;
}

BasicGameModeInfo* TutorialGameMode::RootGameInfo() const {
  const TutorialGameModeInfo* info = gameInfo.Get();
  return info ? info->GetRootGameInfo() : nullptr;
}

std::string TutorialGameMode::OnTutorialEndDialog() {
  // Stored when the dialog opens, so the pass does not depend on which answer follows.
  TutorialInfo::SaveTutorialPassed(Engine().Prefs());
  return CompleteButtonKey(RootGameInfo());
}

BasicGameModeInfo* TutorialGameMode::PlayNext(BasicGameModeInfo* info) {
  // A null choice leaves the previously selected ModeInfo as it was; the caller has to act on the
  // returned null.
  if (info) GameModesController::Instance().ModeInfo = info;
  return info;
}

BasicGameModeInfo* TutorialGameMode::OnTutorialCompleteAccepted() { return PlayNext(RootGameInfo()); }

BasicGameModeInfo* TutorialGameMode::OnTutorialReplay() { return PlayNext(gameInfo.Get()); }

BasicGameModeInfo* TutorialGameMode::OnTutorialSkipConfirmed() {
  // Skipping does not pass through OnTutorialEndDialog, so the pass must be stored here too.
  TutorialInfo::SaveTutorialPassed(Engine().Prefs());
  return PlayNext(RootGameInfo());
}

}  // namespace Velonti::Mosaro
