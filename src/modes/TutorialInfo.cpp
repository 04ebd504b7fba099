/*
 * Keeps the tutorial's passed flag in the current engine's preferences; both writers share one
 * helper that sets the value and saves before returning.
 */
#include "modes/TutorialInfo.h"

#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"

namespace Velonti::Mosaro {
namespace {

void Store(int value) {
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  prefs.SetInt(TutorialInfo::TUTORIAL_KEY_GAME_PASSED, value);
  prefs.Save();
}

}  // namespace

bool TutorialInfo::IsTutorialPassed() {
  return platform::Engine::Current().Prefs().GetInt(TUTORIAL_KEY_GAME_PASSED, 0) != 0;
}

void TutorialInfo::SaveTutorialPassed() { Store(1); }

void TutorialInfo::Reset() { Store(0); }

}  // namespace Velonti::Mosaro
