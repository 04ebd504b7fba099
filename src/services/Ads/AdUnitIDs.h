#pragma once
// The ad placements of the running platform (Android, iOS or the desktop) and the
// flag that skips the first interstitial that becomes due in a run.
#include <string>

namespace platform {
class Preferences;
}

namespace Velonti::Mosaro {

class AdUnitIDs {
 public:
  static constexpr const char* kFirstLevelKey = "IsFirstLevelOfSession";

  static std::string AllLevels();
  static std::string Banner_Base();
  static std::string Banner_Relax();
  static std::string Banner_Speed();

  static void SetFirstLevelInSession(platform::Preferences& prefs);
  static void SetFirstLevelInSessionComplete(platform::Preferences& prefs);
  static bool IsFirstLevel(const platform::Preferences& prefs);
};

}  // namespace Velonti::Mosaro
