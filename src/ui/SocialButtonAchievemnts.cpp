/*
 * Shows the holder that fits the running platform and connects its buttons to the social platforms
 * manager. OnCreate looks up the children, picks a branch by device, and hands each holder to
 * SocialListen, which tolerates missing objects. The reset button is handled last, independently
 * of the platform.
 */
#include "ui/SocialButtonAchievemnts.h"

#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Selectable.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro::UI {
namespace {

using SocialServices::SocialPlatformsManager;

void SocialListen(platform::SceneObject* holder, const char* path, void (SocialPlatformsManager::*show)()) {
  // A null path means the holder itself is searched; a null holder or an unknown path ends with no
  // button and no subscription.
  platform::SceneObject* at = holder && path ? holder->FindChild(path) : holder;
  platform::Button* button = at ? at->GetComponentInChildren<platform::Button>(true) : nullptr;
  // Only the member pointer is captured; the manager instance is fetched at the click, not when
  // the button is wired.
  if (button) button->onClick.Subscribe([show] { (SocialPlatformsManager::Instance().*show)(); });
}

}  // namespace

void SocialButtonAchievemnts::OnCreate() {
  platform::SceneObject& self = Object();
  _androidHolder = self.FindChild("Android");
  _iosHolder = self.FindChild("IOS");
  _desktopHolder = self.FindChild("Desktop");
  _resetButton = self.FindChild("ResetButton");

  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  platform::SceneObject* android = _androidHolder.Get();
  platform::SceneObject* ios = _iosHolder.Get();
  platform::SceneObject* desktop = _desktopHolder.Get();
  if (desktop) desktop->SetActive(!device.IsAndroid() && !device.IsIOS());
  if (device.IsAndroid()) {
    if (android) android->SetActive(true);
    if (ios) ios->SetActive(false);
    SocialListen(android, "AchivementsButton", &SocialPlatformsManager::ShowAchievementsUI);
    SocialListen(android, "LeaderButton", &SocialPlatformsManager::ShowLeaderboardUI);
  } else if (device.IsIOS()) {
    if (android) android->SetActive(false);
    if (ios) ios->SetActive(true);
    // With no path, the first button found under the holder opens the achievements; no leaderboard
    // button is wired here.
    SocialListen(ios, nullptr, &SocialPlatformsManager::ShowAchievementsUI);
  } else if (desktop) {
    // The desktop's own games service: its holder alone shows.
    if (android) android->SetActive(false);
    if (ios) ios->SetActive(false);
    SocialListen(desktop, "AchivementsButton", &SocialPlatformsManager::ShowAchievementsUI);
    SocialListen(desktop, "LeaderButton", &SocialPlatformsManager::ShowLeaderboardUI);
  }

  if (platform::SceneObject* reset = _resetButton.Get()) {
#ifdef NDEBUG
    reset->SetActive(false);
#else
    reset->SetActive(true);
#endif
    // The handler is attached in both builds; NDEBUG decides only whether the button is active.
    SocialListen(reset, nullptr, &SocialPlatformsManager::ResetAchievementsProgress);
  }
}

}  // namespace Velonti::Mosaro::UI
