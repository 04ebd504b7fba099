/*
 * Chooses the ad placement name for the platform the program runs on, and keeps a first-level flag
 * in the preferences as 1 or 0.
 */
#include "services/Ads/AdUnitIDs.h"

#include "platform/device/DeviceInfo.h"
#include "platform/storage/Preferences.h"

namespace Velonti::Mosaro {
namespace {
// The desktop has placements of its own: the built-in ads provider tells them apart.
std::string ForPlatform(const char* android, const char* ios, const char* desktop) {
  // Anything that is neither Android nor iOS counts as the desktop, so Banner_Relax gives
  // "Mos_iOS_Banner_Relax" on iOS and "Mos_D_Banner_Relax" on a desktop.
  const auto& device = platform::DeviceInfo::Current();
  if (device.IsAndroid()) return android;
  if (device.IsIOS()) return ios;
  return desktop;
}
}  // namespace

std::string AdUnitIDs::AllLevels() { return ForPlatform("Mos_A_Int_AllLevels", "Mos_iOS_Int_AllLevels", "Mos_D_Int_AllLevels"); }
std::string AdUnitIDs::Banner_Base() { return ForPlatform("Mos_A_Banner_Base", "Mos_iOS_Banner_Base", "Mos_D_Banner_Base"); }
std::string AdUnitIDs::Banner_Relax() { return ForPlatform("Mos_A_Banner_Relax", "Mos_iOS_Banner_Relax", "Mos_D_Banner_Relax"); }
std::string AdUnitIDs::Banner_Speed() { return ForPlatform("Mos_A_Banner_Speed", "Mos_iOS_Banner_Speed", "Mos_D_Banner_Speed"); }

void AdUnitIDs::SetFirstLevelInSession(platform::Preferences& prefs) { prefs.SetInt(kFirstLevelKey, 1); }
void AdUnitIDs::SetFirstLevelInSessionComplete(platform::Preferences& prefs) { prefs.SetInt(kFirstLevelKey, 0); }
// With no stored value the default of 0 applies, so the answer is false until
// SetFirstLevelInSession has run.
bool AdUnitIDs::IsFirstLevel(const platform::Preferences& prefs) { return prefs.GetInt(kFirstLevelKey, 0) == 1; }

}  // namespace Velonti::Mosaro
