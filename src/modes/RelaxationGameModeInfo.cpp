/*
 * Creates relaxation modes and their records, and reads the settings those modes use. A mode keeps
 * a handle to this object and looks up the puzzle count, milestone and gem duration while it runs,
 * so later changes to these fields reach a game in progress.
 */
#include "modes/RelaxationGameModeInfo.h"

#include "modes/RelaxationGameMode.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> RelaxationGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<RelaxationGameMode>(*this, world);
}

std::unique_ptr<BasicGameMode> RelaxationGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) {
  // The cast of an empty pointer is empty too, so a missing record takes the same path as one of
  // another type. It leaves modeProgress itself intact for the move below.
  if (!std::dynamic_pointer_cast<RelaxationModeProgress>(modeProgress)) {
    platform::log::Warning("Relaxation configuration '{}' was given no relaxation record to restore: a new game instead",
                           Name());
    return CreateGameMode(world);
  }
  return BasicGameMode::Restore<RelaxationGameMode>(std::move(modeProgress), *this, world);
}

std::unique_ptr<BasicModeProgress> RelaxationGameModeInfo::CreateModeProgress() {
  auto record = std::make_unique<RelaxationModeProgress>();
  record->Season = 1;
  return record;
}

void RelaxationGameModeInfo::Read(const nlohmann::json& data) {
  BasicGameModeInfo::Read(data);
  using platform::fields::Read;
  // The using-declaration hides the member Read in this scope, so these calls reach the field
  // helper instead of this method.
  Read(data, "SpeedBonusMilestone", SpeedBonusMilestone);
  Read(data, "LevelsCount", LevelsCount);
  Read(data, "LevelMilestone", LevelMilestone);
  Read(data, "GemTilesReplacingDuration", GemTilesReplacingDuration);
}

}  // namespace Velonti::Mosaro
