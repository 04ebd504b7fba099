/*
 * Keeps the tutorial's passed state as one integer in the preferences.
 */
#include "modes/TutorialInfo.h"

#include "platform/storage/Preferences.h"

namespace Velonti::Mosaro {
namespace {

// Shared by both writers so that neither can change the value without saving it.
void Store(platform::Preferences& prefs, int value) {
  prefs.SetInt(TutorialInfo::TUTORIAL_KEY_GAME_PASSED, value);
  prefs.Save();
}

}  // namespace

bool TutorialInfo::IsTutorialPassed(const platform::Preferences& prefs) {
  return prefs.GetInt(TUTORIAL_KEY_GAME_PASSED, 0) != 0;
}

void TutorialInfo::SaveTutorialPassed(platform::Preferences& prefs) { Store(prefs, 1); }

void TutorialInfo::Reset(platform::Preferences& prefs) { Store(prefs, 0); }

}  // namespace Velonti::Mosaro
