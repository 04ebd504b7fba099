#pragma once
// The achievements and leaderboards buttons of the platform's games service: children
// "Android" (buttons in "AchivementsButton" and "LeaderButton") and "IOS" (its first button
// shows the achievements) for the phones, "Desktop" (buttons in "AchivementsButton" and
// "LeaderButton") for the desktop's local games service; only the running platform's holder
// shows (without a "Desktop" holder the desktop changes neither phone holder). "ResetButton"
// resets the achievements' progress and shows only in debug builds.
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

class SocialButtonAchievemnts : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SocialButtonAchievemnts";

  platform::ObjectHandle _androidHolder;
  platform::ObjectHandle _iosHolder;
  platform::ObjectHandle _desktopHolder;
  platform::ObjectHandle _resetButton;

  void OnCreate() override;
};

}  // namespace Velonti::Mosaro::UI
