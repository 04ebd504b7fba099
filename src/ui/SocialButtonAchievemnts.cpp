/*
 * Turns on the holder of the running platform, turns off the other one and connects the buttons to
 * calls of SocialPlatformsManager. All of this happens once, in OnCreate; afterwards only the
 * click subscriptions act. On a device that is neither Android nor iOS both holders keep the state
 * they already have and none of their buttons is wired.
 */
#include "ui/SocialButtonAchievemnts.h"

#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Selectable.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro::UI {
namespace {

using SocialServices::SocialPlatformsManager;

// A null path means the holder itself. A null holder or a missing button leaves nothing wired and
// is not reported. The manager is looked up at click time, so only the member pointer is captured.
void SocialListen(platform::SceneObject* holder, const char* path, void (SocialPlatformsManager::*show)()) {
  platform::SceneObject* at = holder && path ? holder->FindChild(path) : holder;
  platform::Button* button = at ? at->GetComponentInChildren<platform::Button>(true) : nullptr;
  if (button) button->onClick.Subscribe([show] { (SocialPlatformsManager::Instance().*show)(); });
}

}  // namespace

void SocialButtonAchievemnts::OnCreate() {
  platform::SceneObject& self = Object();
  _androidHolder = self.FindChild("Android");
  _iosHolder = self.FindChild("IOS");
  _resetButton = self.FindChild("ResetButton");

  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  platform::SceneObject* android = _androidHolder.Get();
  platform::SceneObject* ios = _iosHolder.Get();
  if (device.IsAndroid()) {
    if (android) android->SetActive(true);
    if (ios) ios->SetActive(false);
    SocialListen(android, "AchivementsButton", &SocialPlatformsManager::ShowAchievementsUI);
    SocialListen(android, "LeaderButton", &SocialPlatformsManager::ShowLeaderboardUI);
  } else if (device.IsIOS()) {
    if (android) android->SetActive(false);
    if (ios) ios->SetActive(true);
    SocialListen(ios, nullptr, &SocialPlatformsManager::ShowAchievementsUI);
  }

  if (platform::SceneObject* reset = _resetButton.Get()) {
#ifdef NDEBUG
    reset->SetActive(false);
#else
    reset->SetActive(true);
#endif
    SocialListen(reset, nullptr, &SocialPlatformsManager::ResetAchievementsProgress);
  }
}

}  // namespace Velonti::Mosaro::UI
