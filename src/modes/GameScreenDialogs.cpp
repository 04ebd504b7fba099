/*
 * The built-in offers call back before they return, so a mode's follow-up runs inside its own
 * call; an empty callback is skipped.
 */
#include "modes/GameScreenDialogs.h"

namespace Velonti::Mosaro {

void GameScreenDialogs::ShowTimeInBottle(BasicGameMode& /*mode*/, const std::string& /*messageKey*/, Answer onClosed) {
  if (onClosed) onClosed(false);
}

void GameScreenDialogs::ShowRewardForAd(BasicGameMode& /*mode*/, Answer onClosed) {
  if (onClosed) onClosed(false);
}

void GameScreenDialogs::ShowNotice(const std::string& /*titleKey*/, const std::string& /*messageKey*/) {}

}  // namespace Velonti::Mosaro
