#pragma once
// The leaderboards screen of the local games service: the three leaderboards as tabs, each with
// its ten best scores (rank, score, day), the player's best marked, and a line for a board
// without scores. A modal view; the back key and the close button dismiss it.
//
//   LeaderboardsView::Create();
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "services/SocialServices/MosaroAchievements.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class LeaderboardsView : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "LeaderboardsView";
  static constexpr const char* kRowTemplate = "UI/Social/LeaderboardRow";
  static constexpr int kShownScores = 10;

  static LeaderboardsView* Create();

  // Child "List": the rows go there.
  platform::Handle<platform::RectTransform> Rows;
  // The tab buttons under "Tabs", in the leaderboards' order.
  std::vector<platform::Handle<platform::Button>> Tabs;

  void OnCreate() override;
  void OnStart() override;

  // Shows the leaderboard's scores and marks its tab.
  void ShowLeaderboard(SocialServices::MosaroLeaderboars leaderboard);
  SocialServices::MosaroLeaderboars Shown() const { return shown_; }

 private:
  SocialServices::MosaroLeaderboars shown_ = SocialServices::MosaroLeaderboars::DashModeHighScore;
};

}  // namespace Velonti::Mosaro::UI
