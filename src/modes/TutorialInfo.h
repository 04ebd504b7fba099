#pragma once
// Whether the player has passed (or skipped) the tutorial: an integer in the game's preferences
// store, written to disk at once whenever it changes.
namespace platform {
class Preferences;
}

namespace Velonti::Mosaro {

class TutorialInfo {
 public:
  static constexpr const char* TUTORIAL_KEY_GAME_PASSED = "tutorial_game_passed";

  TutorialInfo() = delete;

  // True when the stored integer is not 0; an absent key counts as 0.
  static bool IsTutorialPassed(const platform::Preferences& prefs);
  // Stores 1 and saves the preferences.
  static void SaveTutorialPassed(platform::Preferences& prefs);
  // Stores 0 and saves the preferences.
  static void Reset(platform::Preferences& prefs);
};

}  // namespace Velonti::Mosaro
