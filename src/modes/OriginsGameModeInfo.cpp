/*
 * Reads a puzzle set's configuration and acts as the factory for its mode, its save record and its
 * title records. Loading ends in CreateGameMode when the record does not fit, so a set can be
 * entered with or without a usable save.
 */
#include "modes/OriginsGameModeInfo.h"

#include "modes/OriginsGameMode.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "progress/BasicModeProgress.h"
#include "progress/OriginsTitleModeInfo.h"

namespace Velonti::Mosaro {

// Reserving sets capacity only: the size stays 0, so a configuration without a matrix fails the
// size check in CreateGameMode.
OriginsGameModeInfo::OriginsGameModeInfo() { StarsTimeMatrix.reserve(kStarsCount); }

std::unique_ptr<BasicGameMode> OriginsGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  if (StarsTimeMatrix.size() != kStarsCount) platform::log::Error("Stars time matrix incorrect!");
  return BasicGameMode::Create<OriginsGameMode>(*this, world);
}

std::unique_ptr<BasicGameMode> OriginsGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) {
  // The cast of a null record is null too, so one test covers both a missing and a foreign record.
  if (!std::dynamic_pointer_cast<OriginsModeProgress>(modeProgress)) {
    platform::log::Warning("Collection set '{}' was given no collection record to restore: a new game instead", Name());
    return CreateGameMode(world);
  }
  return BasicGameMode::Restore<OriginsGameMode>(std::move(modeProgress), *this, world);
}

std::unique_ptr<BasicModeProgress> OriginsGameModeInfo::CreateModeProgress() {
  return std::make_unique<OriginsModeProgress>(Name());
}

std::unique_ptr<BaseTitleModeInfo> OriginsGameModeInfo::CreateTitleModeInfo() {
  return std::make_unique<OriginsTitleModeInfo>(*this);
}

std::unique_ptr<BaseTitleModeInfo> OriginsGameModeInfo::CreateTitleModeInfo(const SavedGame& game) {
  const auto* origins = dynamic_cast<const OriginsGameMode*>(&game);
  return std::make_unique<OriginsTitleModeInfo>(game, origins ? origins->Stars : 0);
}

void OriginsGameModeInfo::Read(const nlohmann::json& data) {
  BasicGameModeInfo::Read(data);
  using platform::fields::Read;
  // The using declaration hides the member Read in this block, so these calls reach the field
  // readers; the base call above is qualified.
  Read(data, "LevelIds", LevelIds);
  Read(data, "StartTime", StartTime);
  Read(data, "StarsTimeMatrix", StarsTimeMatrix);
}

}  // namespace Velonti::Mosaro
