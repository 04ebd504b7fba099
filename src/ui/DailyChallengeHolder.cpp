/*
 * Sets the blocker from HasChallenges at start and adds up earned coins: 20 and then 30 leave 50
 * pending. A null info adds nothing.
 */
#include "ui/DailyChallengeHolder.h"

#include "platform/base/Log.h"

namespace Velonti::Mosaro::UI {

void DailyChallengeHolder::OnStart() {
  Enabled = true;
  if (platform::SceneObject* blocker = Blocker.Get()) blocker->SetActive(!HasChallenges());
}

void DailyChallengeHolder::AnimateGetCoins(std::shared_ptr<DailyMainMenuTransitionInfo> info) {
  if (!info) return;
  pendingCoins_ += info->EarnedCoins;
  platform::log::Info("Daily challenges: {} coins earned, {} waiting for the month meter", info->EarnedCoins, pendingCoins_);
}

}  // namespace Velonti::Mosaro::UI
