/*
 * Builds a modal screen of score tables from the local games service. OnCreate finds the dialog's
 * parts, wires the tab buttons and opens the first board; after that each tab click runs
 * ShowLeaderboard. That method recolours the tabs, removes the old rows and makes new ones from a
 * row template. Tab names, tab handles and leaderboard values share one index, so their orders
 * have to match.
 */
#include "ui/LeaderboardsView.h"

#include "platform/content/Resources.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextWidget.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "ui/AchievementsView.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {
namespace {

using SocialServices::MosaroLeaderboars;
using SocialServices::SocialPlatformsManager;

// The tabs by the leaderboards' order, and the localization keys of their names.
constexpr const char* kTabNames[] = {"DashModeHighScore", "PuzzlesCleared", "LongestSpeedChain"};
const platform::Color kTabShown{1.0f, 1.0f, 1.0f, 1.0f};
const platform::Color kTabOther{0.62f, 0.66f, 0.78f, 1.0f};
const platform::Color kRowBest{1.0f, 0.93f, 0.70f, 1.0f};
const platform::Color kRowEven{0.97f, 0.94f, 0.88f, 1.0f};
const platform::Color kRowOdd{0.93f, 0.89f, 0.81f, 1.0f};

}  // namespace

LeaderboardsView* LeaderboardsView::Create() {
  return CreateFromTemplate<LeaderboardsView>(UIManager::Instance().ReferencesHolder().LeaderboardsView, "LeaderboardsView");
}

void LeaderboardsView::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& view = Object();
  if (auto* close = FindDialogPart<platform::Button>(view, "CloseButton", "button")) close->onClick.Subscribe([this] { Dismiss(0.0f); });
  if (platform::SceneObject* list = view.FindChild("List")) Rows = &platform::RectTransform::Of(*list);
  if (!Rows) platform::log::Error("Dialog '{}' has no 'List' for its rows", view.Name());
  // The index picks the name in kTabNames, the slot in Tabs and the leaderboard value. A button
  // that is not found still takes an empty slot, so the tabs after it keep their indexes.
  for (int index = 0; index < 3; ++index) {
    auto* tab = FindDialogPart<platform::Button>(view, std::string("Tabs/") + kTabNames[index], "button");
    Tabs.emplace_back(tab);
    if (tab) tab->onClick.Subscribe([this, index] { ShowLeaderboard(static_cast<MosaroLeaderboars>(index)); });
  }
  // Comes last because it uses the Rows and Tabs filled in above.
  ShowLeaderboard(MosaroLeaderboars::DashModeHighScore);
}

void LeaderboardsView::OnStart() {
  BaseModalView::OnStart();
  TakeBackKey([this] { Dismiss(0.0f); });
}

void LeaderboardsView::ShowLeaderboard(MosaroLeaderboars leaderboard) {
  shown_ = leaderboard;
  const int shownIndex = static_cast<int>(leaderboard);
  for (int index = 0; index < static_cast<int>(Tabs.size()); ++index) {
    if (platform::Button* tab = Tabs[index].Get()) {
      if (auto* image = tab->Object().GetComponent<platform::Image>()) image->color = index == shownIndex ? kTabShown : kTabOther;
    }
  }
  platform::RectTransform* rows = Rows.Get();
  // Without a list the tabs are already recoloured and shown_ is set, but no scores are loaded.
  if (!rows) return;
  for (platform::SceneObject* old : rows->Object().Children()) {
    // The heading is a child of the same list and has to survive each rebuild.
    if (old->Name() == "Heading") continue;
    old->SetActive(false);  // out of the layout at once; gone at the end of the frame
    old->Graph().Destroy(*old);
  }
  const SocialPlatformsManager& games = SocialPlatformsManager::Instance();
  const std::vector<platform::ScoreRecord> scores = games.LoadTopScores(leaderboard, kShownScores);
  const auto best = games.LoadBestScore(leaderboard);
  // Both texts are written on each switch, with an empty string where they do not apply; otherwise
  // the line of the previously shown board would remain.
  SetChildText(Object(), "Empty", scores.empty() ? ::Localization::Localized("LeaderboardsScreen.Empty") : std::string());
  SetChildText(Object(), "Best",
             best ? ::Localization::FormatComposite(::Localization::Localized("LeaderboardsScreen.Best"), {std::to_string(best->score)}).text
                  : std::string());
  const platform::ObjectTemplate* rowTemplate = platform::Resources::Current().LoadTemplate(kRowTemplate);
  // At this point the old rows are removed and the texts are set, so a missing template gives a
  // board without rows.
  if (!rowTemplate) {
    platform::log::Error("The leaderboards screen has no row template '{}'", kRowTemplate);
    return;
  }
  // Several scores can compare equal to the best one. The flag gives the mark to the first of them
  // only: if ranks 0 and 1 both match, Row1 is marked and Row2 is not.
  bool bestMarked = false;
  for (size_t rank = 0; rank < scores.size(); ++rank) {
    platform::SceneObject& row = rowTemplate->Instantiate(&rows->Object());
    row.SetName("Row" + std::to_string(rank + 1));
    const bool isBest = best && !bestMarked && scores[rank] == *best;
    bestMarked = bestMarked || isBest;
    SetChildText(row, "Rank", std::to_string(rank + 1));
    SetChildText(row, "Score", std::to_string(scores[rank].score));
    SetChildText(row, "Date", AchievementsView::DayText(scores[rank].reportedAt));
    if (platform::SceneObject* mark = row.FindChild("BestMark")) mark->SetActive(isBest);
    // The best score's colour wins over the stripes. Ranks count from 0 here, so Row1 and Row3
    // take the even colour.
    if (auto* image = row.GetComponent<platform::Image>()) image->color = isBest ? kRowBest : (rank % 2 == 0 ? kRowEven : kRowOdd);
  }
}

}  // namespace Velonti::Mosaro::UI
