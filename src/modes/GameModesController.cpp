/*
 * Holds the chosen configuration together with the progress store, and judges from that store
 * whether a collection is completed. Handing in a store also searches the loaded configurations
 * for the one played last and makes it the choice. The completion test compares the store's titles
 * with the set names in CurrentCollectionSets, so those must be filled in before a game ends.
 */
#include "modes/GameModesController.h"

#include <algorithm>
#include <utility>

#include "modes/ModeAssetTypes.h"
#include "platform/base/Log.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "modes/GameSceneServices.h"

namespace Velonti::Mosaro {

GameModesController::GameModesController() = default;

GameModesController::~GameModesController() = default;

ProgressController& GameModesController::Progress() {
  if (!progress_) progress_ = std::make_shared<ProgressController>();
  return *progress_;
}

void GameModesController::ChooseRunTimeMode(std::shared_ptr<BasicGameModeInfo> info) {
  // The current configuration has to move to the previous slot before the new one takes its place.
  // The one chosen two calls ago loses its reference here.
  previousRunTimeMode_ = std::move(runTimeMode_);
  runTimeMode_ = std::move(info);
  ModeInfo = runTimeMode_.get();
}

void GameModesController::SetProgress(std::shared_ptr<ProgressController> progress) {
  progress_ = progress ? std::move(progress) : std::make_shared<ProgressController>();
  processProgress();
}

void GameModesController::processProgress() {
  const std::shared_ptr<BaseTitleModeInfo> last = progress_ ? progress_->LastPlayed : nullptr;
  if (!last || !last->ModeType) return;
  const ModeInfoClassTest isOfClass = FindModeInfoClass(*last->ModeType);
  if (!isOfClass) {
    platform::log::Warning("The last played mode names an unknown configuration class '{}'", *last->ModeType);
    return;
  }
  for (BasicGameModeInfo* info : BasicGameModeInfo::LoadedConfigurations()) {
    // The search does not stop at a match, so the last matching configuration wins; with no match
    // ModeInfo keeps its value.
    if (isOfClass(*info) && info->Name() == last->FileName) ModeInfo = info;
  }
}

bool GameModesController::CollectionIsCompleted() {
  // A collection without puzzle sets (none chosen) is not a completed one.
  if (CurrentCollectionSets.empty()) return false;
  size_t starred = 0;
  for (const auto& title : Progress().ModsTitleSave) {
    const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(title.get());
    if (!origins || origins->Stars < 1) continue;
    if (std::ranges::find(CurrentCollectionSets, origins->FileName) != CurrentCollectionSets.end()) ++starred;
  }
  // With three sets whose titles hold 2, 1 and 0 stars, the count is 2 and the collection is not
  // completed.
  return starred == CurrentCollectionSets.size();
}

void GameModesController::HandleCollectionCompleted(GameSceneServices& services) {
  if (!CollectionIsCompleted() || CurrentCollectionName.empty()) return;
  using SocialServices::MosaroAchievements;
  // Needs no starting value, since each branch below either sets it or returns.
  MosaroAchievements achievement;
  if (CurrentCollectionName == "Basics") {
    achievement = MosaroAchievements::Milestone;
  } else if (CurrentCollectionName == "Terra") {
    achievement = MosaroAchievements::SkyHigh;
  } else if (CurrentCollectionName == "Chrono") {
    achievement = MosaroAchievements::RightOnTime;
  } else if (CurrentCollectionName == "Aurora") {
    achievement = MosaroAchievements::NightOwl;
  } else {
    return;
  }
  services.SendAchievementProgress(achievement, 100.0);
}

void GameModesController::OnEnable() {
  AssetSingleton<GameModesController>::OnEnable();
  if (!progress_) progress_ = std::make_shared<ProgressController>();
}

}  // namespace Velonti::Mosaro
