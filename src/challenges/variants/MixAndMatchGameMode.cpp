/*
 * Ties the board's reshuffle to the score's speed-bonus loss event: StartGame subscribes after the
 * daily start, and each event then asks the controller to reshuffle.
 */
#include "challenges/variants/MixAndMatchGameMode.h"

#include "board/TilesGroupController.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> MixAndMatchGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<MixAndMatchGameMode>(*this, world);
}

MixAndMatchGameMode::MixAndMatchGameMode(MixAndMatchGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

void MixAndMatchGameMode::StartGame() {
  DailyGameMode::StartGame();
  // A repeated start with the same score controller must not subscribe again, or one loss would
  // call the handler twice.
  if (!ScoreController || listenedScore_ == ScoreController.get()) return;
  listenedScore_ = ScoreController.get();
  ScoreController->OnSpeedBonusLoss.Subscribe(platform::Bind(this, &MixAndMatchGameMode::OnSpeedWindowLost));
}

void MixAndMatchGameMode::OnSpeedWindowLost(int /*lostChain*/) {
  // The reshuffle refuses itself while one runs or while the board takes no input.
  if (Controller) Controller->ReshuffleGroup();
}

}  // namespace Velonti::Mosaro
