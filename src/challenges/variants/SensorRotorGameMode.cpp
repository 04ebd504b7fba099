/*
 * Starts the daily game and then hands the configured turning speed to the board's controller.
 */
#include "challenges/variants/SensorRotorGameMode.h"

#include "board/TilesGroupController.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> SensorRotorGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<SensorRotorGameMode>(*this, world);
}

SensorRotorGameMode::SensorRotorGameMode(SensorRotorGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

void SensorRotorGameMode::StartGame() {
  DailyGameMode::StartGame();
  // The speed is passed on at each start, so a later change to Rotation waits for the next one.
  if (Controller && gameInfo) Controller->FixedRotation = gameInfo->Rotation;
}

}  // namespace Velonti::Mosaro
