/*
 * Builds new and restored endless games from one configuration, and works out the seconds that
 * each cleared puzzle earns.
 */
#include "modes/DashGameModeInfo.h"

#include <algorithm>

#include "modes/DashGameMode.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> DashGameModeInfo::CreateGameMode(platform::SceneGraph& world) { return BasicGameMode::Create<DashGameMode>(*this, world); }

std::unique_ptr<BasicGameMode> DashGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) {
  // A null record fails this cast too, so Restore is reached only with a record of the endless
  // kind.
  if (!std::dynamic_pointer_cast<DashModeProgress>(modeProgress)) {
    platform::log::Warning("Endless configuration '{}' was given no endless record to restore: a new game instead", Name());
    return CreateGameMode(world);
  }
  return BasicGameMode::Restore<DashGameMode>(std::move(modeProgress), *this, world);
}

std::unique_ptr<BasicModeProgress> DashGameModeInfo::CreateModeProgress() { return std::make_unique<DashModeProgress>(); }

float DashGameModeInfo::GetLevelDoneTimeBonus(int lvl) const {
  // Integer division rounds towards zero, so a puzzle number below 1 takes no step.
  const int steps = LevelsInStep == 0 ? 0 : (lvl - 1) / LevelsInStep;
  // With the defaults 15, 1 and 1, puzzle 1 earns 15 seconds, puzzle 4 earns 15 - 3 = 12, and from
  // puzzle 16 on the result is 0. The product is taken in long long because large configured
  // values could overflow an int.
  const long long bonus = static_cast<long long>(StartBonus) - static_cast<long long>(steps) * BonusDecrement;
  return static_cast<float>(std::max<long long>(bonus, 0));
}

void DashGameModeInfo::Read(const nlohmann::json& data) {
  BasicGameModeInfo::Read(data);
  using platform::fields::Read;
  // Without the using declaration in this block, the member Read would hide the field reader.
  Read(data, "SpeedBonusMilestone", SpeedBonusMilestone);
  Read(data, "GemTilesReplacingDuration", GemTilesReplacingDuration);
  Read(data, "StartBonus", StartBonus);
  Read(data, "LevelsInStep", LevelsInStep);
  Read(data, "BonusDecrement", BonusDecrement);
}

}  // namespace Velonti::Mosaro
