/*
 * Makes plain modes, new or restored, through the base class's Create and Restore; each mode
 * copies ModeKind when it is constructed, so Read has to run before either call to have an effect.
 */
#include "modes/PlainGameModeInfo.h"

#include "modes/PlainGameMode.h"
#include "platform/content/AssetFields.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> PlainGameModeInfo::CreateGameMode(platform::SceneGraph& world) { return BasicGameMode::Create<PlainGameMode>(*this, world); }

std::unique_ptr<BasicGameMode> PlainGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) {
  return BasicGameMode::Restore<PlainGameMode>(std::move(modeProgress), *this, world);
}

void PlainGameModeInfo::Read(const nlohmann::json& data) {
  BasicGameModeInfo::Read(data);
  platform::fields::Read(data, "ModeKind", ModeKind);
}

}  // namespace Velonti::Mosaro
