#include "challenges/ChallengeBundleLook.h"

#include "challenges/DailyGameModeInfo.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

platform::Routine ApplyChallengeBundle(DailyGameModeInfo& info, std::string bundleName, bool coloredMode) {
  // Bundles are not fetched yet: the challenge keeps its default look.
  (void)info;
  (void)coloredMode;
  platform::log::Info("The daily challenge's bundle '{}' is not applied: the default look is used", bundleName);
  co_return;
}

}  // namespace Velonti::Mosaro
