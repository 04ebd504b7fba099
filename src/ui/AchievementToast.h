#pragma once
// The short notice that slides in at the top of the screen when an achievement is unlocked
// ("Achievement unlocked: <title>", with its badge), stays a moment and slides out again; the
// game goes on meanwhile. Several at once stack below each other.
//
//   AchievementToast::Show(MosaroAchievements::Nimble);
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro::UI {

class AchievementToast : public platform::Component {
 public:
  static constexpr const char* kTypeName = "AchievementToast";
  static constexpr const char* kTemplate = "UI/Social/AchievementToast";
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kShownSeconds = 2.6f;

  // A toast under the root canvas; none (logged) without the template.
  static AchievementToast* Show(SocialServices::MosaroAchievements achievement);

  // Where it rests below the screen's top edge, and how far above it it starts.
  float restY = -24.0f;
  float hiddenY = 180.0f;

 private:
  platform::Routine Run();
  platform::Routine Slide(float from, float to);
};

}  // namespace Velonti::Mosaro::UI
