#pragma once
// The achievements screen of the local games service: every achievement with its badge, its
// title and description in the current language, a progress bar with its figure (steps "12/30"
// for the incremental ones, a percentage for the others), and the day it was unlocked; the
// locked ones dimmed. A modal view; the back key and the close button dismiss it.
//
//   AchievementsView::Create();
#include <string>

#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"
#include "services/SocialServices/MosaroAchievements.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class AchievementsView : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "AchievementsView";
  static constexpr const char* kRowTemplate = "UI/Social/AchievementRow";

  // From UIReferencesHolder's AchievementsView under the root canvas; none (logged) when the
  // template is missing.
  static AchievementsView* Create();

  // Child "List/Viewport/Content": the rows go there.
  platform::Handle<platform::RectTransform> Rows;

  void OnCreate() override;
  void OnStart() override;

  // The achievement's badge in the image of the holder's child "Icon".
  static void ShowBadge(const platform::SceneObject& holder, SocialServices::MosaroAchievements achievement);
  // The figure shown beside an achievement's bar: "12/30" with a goal in steps, else "40%".
  static std::string ProgressText(int steps, int goalInSteps, double percent);
  // Seconds since 1970 as the local day, "2027-01-02"; empty for 0.
  static std::string DayText(int64_t seconds);

 private:
  void Fill();
  void AddRow(SocialServices::MosaroAchievements achievement, const platform::ObjectTemplate& row);
};

}  // namespace Velonti::Mosaro::UI
