/*
 * Adds seasons, special tiles and an undo list to the puzzle flow of the base mode. A matched pair
 * enters through OnTilesMatched, which records an undo step or clears the list before the base
 * mode and then the special tile rules handle the pair. Speed-chain milestones come as an event
 * from the score controller, subscribed to in StartGame, and earn a tile only once the reward has
 * been granted. UndoLastMatch walks the list backwards, and each change of the list raises
 * OnUndoChanged.
 */
#include "modes/RelaxationGameMode.h"

#include "modes/GameController.h"

#include "modes/GameSceneServices.h"
#include "modes/GameScreenDialogs.h"
#include "platform/base/Log.h"
#include "progress/BasicModeProgress.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {

RelaxationGameMode::RelaxationGameMode(RelaxationGameModeInfo& info)
    : BasicGameMode(info), gameInfo(&info), specials_(*this) {}

RelaxationGameMode::~RelaxationGameMode() { EndLifetime(); }

void RelaxationGameMode::poolObjectsForMode() {
  BasicGameMode::poolObjectsForMode();
  SpecialTilesRules::PoolSpecialStyles(World(), StyleSet());
}

void RelaxationGameMode::UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) {
  // The clock is about to be replaced: a bonus of the old one lets go of it first.
  specials_.DropGemBonus();
  BasicGameMode::UploadProgress(progressInfo, info);
  // ConnectScore compares plain addresses, so the old one is forgotten here: a new controller that
  // happened to sit at the same address would otherwise never be subscribed to.
  listenedScore_ = nullptr;
  if (const auto* record = dynamic_cast<const RelaxationModeProgress*>(progressInfo.get())) {
    NowSeason = record->Season;
  } else {
    platform::log::Warning("The relaxation mode was restored from a record that is no relaxation record: season {} kept",
                           NowSeason);
  }
  ChangeSeason();
}

void RelaxationGameMode::ChangeSeason() {
  platform::log::Info("Change season");
  OnLevelMilestone.Invoke(CurrentLevel);
}

void RelaxationGameMode::StartGame() {
  BasicGameMode::StartGame();
  SceneServices().RequestBanner(AdUnitIDs::Banner_Relax());
  // An unlock lasts for one game: each start takes it back until the player accepts again.
  specialTilesUnlocked = false;
  if (SceneServices().RewardedAdsReady()) {
    SceneServices().ReportRelaxRewardProposed();
    // The answer may come after this mode has gone, so the callback holds a handle and gives up
    // when it is empty.
    const platform::Handle<RelaxationGameMode> handle(this);
    ScreenDialogs().ShowRewardForAd(*this, [handle](bool granted) {
      auto* self = handle.Get();
      if (!self) return;
      if (granted) {
        self->specialTilesUnlocked = true;
        SceneServices().ReportRelaxRewardAccepted();
      } else {
        SceneServices().ReportRelaxRewardDeclined();
      }
    });
  }
  // Needed whether or not a video was offered: the milestone handler checks the unlock itself, so
  // a later grant needs no subscription of its own.
  ConnectScore();
}

void RelaxationGameMode::ConnectScore() {
  // A second subscription to the same controller would earn two special tiles at each milestone.
  if (!ScoreController || listenedScore_ == ScoreController.get()) return;
  listenedScore_ = ScoreController.get();
  ScoreController->OnSpeedBonusMilestoneEvent.Subscribe(platform::Bind(this, &RelaxationGameMode::OnSpeedBonusMilestone));
}

void RelaxationGameMode::OnSpeedBonusMilestone() {
  if (!specialTilesUnlocked) return;
  specials_.EarnSpecialTile();
}

void RelaxationGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  // Has to be read before the base call below, so that the step holds the score and chains from
  // before this match.
  const ScoreChains before = ScoreController ? ScoreController->Chains() : ScoreChains{};
  const Tile* first = matchInfo.FirstTile.Get();
  const Tile* second = matchInfo.SecondTile.Get();
  if (matchInfo.ManualMatch && first && second && first->Type() == TileType::Simple &&
      second->Type() == TileType::Simple) {
    undoSteps_.push_back({{TilesGroupController::Remember(*first), TilesGroupController::Remember(*second)}, before});
    OnUndoChanged.Invoke();
  } else {
    // What a special pair or a forced match did cannot be taken back: neither can what came before.
    ClearUndo();
  }
  BasicGameMode::OnTilesMatched(matchInfo);
  specials_.OnSpecialPairMatched(matchInfo, gameInfo ? gameInfo->GemTilesReplacingDuration : 0.0f);
}

void RelaxationGameMode::OnLevelStarted() {
  // The recorded steps belong to the puzzle just left and must not be put back on the new board.
  ClearUndo();
  if (TilesGroupController* controller = Controller.Get(); controller && listenedController_.Get() != controller) {
    listenedController_ = controller;
    controller->OnReshuffleStarted.Subscribe(platform::Bind(platform::Handle<RelaxationGameMode>(this), &RelaxationGameMode::ClearUndo));
  }
  BasicGameMode::OnLevelStarted();
  specials_.OnLevelStarted();
}

void RelaxationGameMode::OnLevelLoaded() {
  BasicGameMode::OnLevelLoaded();
  specials_.PlaceCarriedTile();
}

void RelaxationGameMode::OnLevelDone() {
  const int levelsCount = gameInfo ? gameInfo->LevelsCount : 0;
  // This check comes first, so the last puzzle neither begins a season nor counts towards the
  // achievement. With 25 puzzles and a milestone of 5, seasons begin after puzzles 5, 10, 15 and
  // 20, while 25 only ends the game as won.
  if (CurrentLevel >= levelsCount) {
    RaiseOnGameOver(true);
    return;
  }
  const int milestone = gameInfo ? gameInfo->LevelMilestone : 0;
  // The test for 0 also keeps the remainder from dividing by zero.
  if (milestone != 0 && CurrentLevel % milestone == 0) {
    NowSeason += 1;
    ChangeSeason();
  }
  SceneServices().IncrementAchievementProgress(
      SocialServices::MosaroAchievements::Tranquility, 1);
  BasicGameMode::OnLevelDone();
}

// A game of this mode is won at its last puzzle; only a configuration with a time limit can
// lose it, when the clock runs out, and its record then says so.
std::shared_ptr<GameOverInfo> RelaxationGameMode::ExtractGameOverInfo(bool success) {
  auto info = MakeScoredGameOverInfo<RelaxationGameOverInfo>(success);
  info->HighScore = 0;  // this mode's record does not show it
  return info;
}

void RelaxationGameMode::FillSaveRecord(BasicModeProgress& record) const {
  BasicGameMode::FillSaveRecord(record);
  if (auto* relaxation = dynamic_cast<RelaxationModeProgress*>(&record)) relaxation->Season = NowSeason;
}

bool RelaxationGameMode::CanUndo() const {
  const TilesGroupController* controller = Controller.Get();
  const TilesGroup* board = Board();
  if (undoSteps_.empty() || !controller || !board || board->InteractionBlocked || controller->ReshuffleInProgress) return false;
  // Without a game controller there is nothing that could be paused, so undo stays allowed.
  const GameController* game = GameController::Instance.Get();
  return !game || !game->GamePaused;
}

bool RelaxationGameMode::UndoLastMatch() {
  TileStyleSet* styles = StyleSet();
  if (!CanUndo() || !styles) return false;
  const UndoStep step = undoSteps_.back();
  // The step leaves the list only after the board took the pair back; a refusal keeps the step and
  // the score as they were. CanUndo has already made sure that Controller is set.
  if (!Controller->PutBack(step.tiles, *styles, ReservedMaterials())) return false;
  undoSteps_.pop_back();
  if (ScoreController) ScoreController->RestoreChains(step.before);
  platform::log::Info("Undo: a pair is back on the board ({} more can be taken back)", undoSteps_.size());
  OnUndoChanged.Invoke();
  return true;
}

void RelaxationGameMode::ClearUndo() {
  // Leaves early so that listeners hear nothing when the list was empty anyway.
  if (undoSteps_.empty()) return;
  undoSteps_.clear();
  OnUndoChanged.Invoke();
}

}  // namespace Velonti::Mosaro
