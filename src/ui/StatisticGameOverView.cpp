/*
 * Fills a game-over view with rows of statistics and wires its two buttons. OnCreate collects the
 * child widgets; Init then runs the base and InitComponents, which calls fillStats and
 * createButtons. These steps are virtual, so a derived view can replace the rows or the buttons
 * alone. Each row goes through AddStat, which copies the template into the holder.
 */
#include "ui/StatisticGameOverView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/content/ObjectTemplate.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {

std::string StatisticGameOverView::FormatMinutesSeconds(float seconds) {
  // With 0.0 as the first argument, std::max also turns a NaN into 0.
  const double whole = std::floor(std::max(0.0, static_cast<double>(seconds)));
  // The cap keeps an infinite or huge duration within the range of the integer, where the cast
  // would otherwise be undefined.
  const auto total = static_cast<long long>(std::min(whole, 1e15));
  // Hours are dropped: 75.9 gives 01:15 and 3725 gives 02:05.
  return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

std::string StatisticGameOverView::Localized(std::string_view key) {
  const Localization::LocalizationManager* manager = Localization::LocalizationManager::Instance();
  return manager ? manager->GetLocalizationValue(key) : std::string();
}

void StatisticGameOverView::OnCreate() {
  GameOverView::OnCreate();
  const platform::SceneObject& view = Object();
  Title = FindDialogPart<platform::TextWidget>(view, "Title", "text");
  StatsHolder = FindDialogPart<platform::VerticalLayoutGroup>(view, "StatsHolder", "vertical layout");
  TipText = FindDialogPart<platform::TextWidget>(view, "TipText", "text");
  restartButton = FindDialogPart<platform::Button>(view, "ButtonsHolder/PlayAgainButton", "button");
  if (platform::Button* button = restartButton.Get()) {
    // The caption is looked up below its button, so a missing button leaves both handles empty and
    // createButtons skips them.
    restartText = button->Object().GetComponentInChildren<platform::TextWidget>(true);
  }
  exitButton = FindDialogPart<platform::Button>(view, "ButtonsHolder/HomeButton", "button");
  if (platform::Button* button = exitButton.Get()) {
    exitText = button->Object().GetComponentInChildren<platform::TextWidget>(true);
  }
}

void StatisticGameOverView::Init(const GameOverInfo& info) {
  GameOverView::Init(info);
  InitComponents(info);
}

// Call once per view: a second run appends the rows again and subscribes another handler to each
// button.
void StatisticGameOverView::InitComponents(const GameOverInfo& info) {
  fillStats(info);
  createButtons(info);
}

void StatisticGameOverView::fillStats(const GameOverInfo& info) {
  const auto* scored = dynamic_cast<const ScoredGameOverInfo*>(&info);
  if (!scored) {
    platform::log::Error("{}: the result has no score; no statistics are shown", Object().Name());
    // Only the rows are given up; createButtons still runs, so the player can leave the view.
    return;
  }
  AddStat(Localized("ScoreColon.Text"), std::to_string(scored->Score));
  // BestScore may not include this game yet: 500 points over a best of 400 show 500 in both rows.
  AddStat(Localized("HighScoreColon.Text"), std::to_string(std::max(scored->Score, scored->BestScore)));
}

void StatisticGameOverView::createButtons(const GameOverInfo& /*info*/) {
  // The handlers capture this without a guard, so the view has to exist for as long as its buttons
  // can be clicked.
  if (platform::Button* button = restartButton.Get()) button->onClick.Subscribe([this] { Restart(); });
  if (platform::TextWidget* text = restartText.Get()) text->SetText(Localized("PlayAgain.Content"));
  if (platform::Button* button = exitButton.Get()) button->onClick.Subscribe([this] { OnExitButtonClick(); });
  if (platform::TextWidget* text = exitText.Get()) text->SetText(Localized("HomeButton.Content"));
}

void StatisticGameOverView::AddStat(const std::string& name, const std::string& value) {
  const platform::ObjectTemplate* row = StatTemplate.Get();
  platform::VerticalLayoutGroup* holder = StatsHolder.Get();
  if (!row || !holder) {
    platform::log::Error("{}: no row template ('{}') or no rows holder; the row '{}' is not shown", Object().Name(),
                         StatTemplate.Path(), name);
    return;
  }
  // Rows stand in the order of the AddStat calls, because the layout group's object is their
  // parent.
  platform::SceneObject& stat = row->Instantiate(&holder->Object());
  // Makes the row visible even when the template was saved inactive.
  stat.SetActive(true);
  // The two texts are filled independently, so a row lacking one still shows the other.
  if (auto* title = FindDialogPart<platform::TextWidget>(stat, "StatTitle", "text")) title->SetText(name);
  if (auto* text = FindDialogPart<platform::TextWidget>(stat, "StatValue", "text")) text->SetText(value);
}

void StatisticGameOverView::SetOriginalModeTip() {
  if (platform::TextWidget* tip = TipText.Get()) {
    tip->SetText(Localized("Tip_Title") + ": " + Localized("Help_OriginalMode_Tips_1"));
  }
}

void StatisticGameOverView::OnExitButtonClick() { Exit(MainMenuTransitionInfo::ModePickerPoint()); }

}  // namespace Velonti::Mosaro::UI
