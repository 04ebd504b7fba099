/*
 * Builds the tutorial mode, either new or from a saved record, and reads its configuration,
 * including the mode that follows it.
 */
#include "modes/TutorialGameModeInfo.h"

#include "modes/TutorialGameMode.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> TutorialGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<TutorialGameMode>(*this, world);
}

std::unique_ptr<BasicGameMode> TutorialGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) {
  // A null record fails the cast just as one of another type does. The cast works on a copy, so
  // modeProgress is still intact for the move below.
  if (!std::dynamic_pointer_cast<TutorialModeProgress>(modeProgress)) return CreateGameMode(world);
  return BasicGameMode::Restore<TutorialGameMode>(std::move(modeProgress), *this, world);
}

std::unique_ptr<BasicModeProgress> TutorialGameModeInfo::CreateModeProgress() {
  auto progress = std::make_unique<TutorialModeProgress>();
  progress->Season = 1;
  return progress;
}

void TutorialGameModeInfo::Read(const nlohmann::json& data) {
  BasicGameModeInfo::Read(data);
  ReadReference(data, "RootGameInfo", RootGameInfo);
}

}  // namespace Velonti::Mosaro
