/*
 * Builds the dialog shown before a daily challenge and turns its two buttons into events for the
 * owner. Create makes the view from its template and then calls Fill, which writes only through
 * the handles that OnCreate has looked up. Play and Cancel raise their event and dismiss the
 * dialog; starting or leaving the game is left to the subscribers.
 */
#include "ui/DailyGameStartView.h"

#include "challenges/variants/SprintMatchGameMode.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

// Can return null, so check the result before subscribing. Fill raises neither event, so
// subscribing after Create misses nothing.
DailyGameStartView* DailyGameStartView::Create(const DailyGameModeInfo& info) {
  UIReferencesHolder& holder = UIManager::Instance().ReferencesHolder();
  auto* view = CreateFromTemplate<DailyGameStartView>(holder.DailyGameStartView, "DailyGameStartView");
  if (view) view->Fill(info);
  return view;
}

void DailyGameStartView::OnCreate() {
  BaseModalView::OnCreate();
  InFront = true;
  const platform::SceneObject& view = Object();
  RewardTitle = FindDialogPart<platform::TextWidget>(view, "RewardTitle", "a text");
  Icon = FindDialogPart<platform::Image>(view, "Icon", "an image");
  Name = FindDialogPart<platform::TextWidget>(view, "Name", "a text");
  GoalText = FindDialogPart<platform::TextWidget>(view, "GoalText", "a text");
  HeaderTitle = FindDialogPart<platform::TextWidget>(view, "Header", "a text", true);
  PlayButton = FindDialogPart<platform::Button>(view, "ButtonsHolder/PlayAgainButton", "a button");
  ExitButton = FindDialogPart<platform::Button>(view, "ButtonsHolder/HomeButton", "a button");
  const platform::Handle<DailyGameStartView> self(this);
  if (platform::Button* play = PlayButton.Get()) {
    playToken_ = play->onClick.Subscribe([self] {
      if (DailyGameStartView* start = self.Get()) start->Play();
    });
    SetChildText(play->Object(), "Label", ::Localization::Localized("OriginalMode_Play"));
  }
  if (platform::Button* exit = ExitButton.Get()) {
    exitToken_ = exit->onClick.Subscribe([self] {
      if (DailyGameStartView* start = self.Get()) start->Cancel();
    });
    SetChildText(exit->Object(), "Label", ::Localization::Localized("Cancel.Content"));
  }
}

void DailyGameStartView::OnStart() {
  BaseModalView::OnStart();
  // The back key takes the same way as the exit button, so the subscribers get the menu record in
  // both cases.
  TakeBackKey([this] { Cancel(); });
}

void DailyGameStartView::OnDestroy() {
  if (platform::Button* play = PlayButton.Get()) play->onClick.Unsubscribe(playToken_);
  if (platform::Button* exit = ExitButton.Get()) exit->onClick.Unsubscribe(exitToken_);
  BaseModalView::OnDestroy();
}

void DailyGameStartView::Fill(const DailyGameModeInfo& info) {
  // Blanked so that text the template carries here is not shown.
  if (platform::TextWidget* reward = RewardTitle.Get()) reward->SetText("");
  const std::string name = ::Localization::Localized(info.ChallengeData.challengeNameText);
  if (platform::TextWidget* text = Name.Get()) text->SetText(name);
  if (platform::TextWidget* header = HeaderTitle.Get()) header->SetText(name);
  // Only the sprint has a chain to reach; for other variants the cast gives null and 0 is passed,
  // which their goal text does not use. A variant with 4 puzzles and 120 seconds gets "4" and
  // "2:00".
  const auto* sprint = dynamic_cast<const SprintMatchGameModeInfo*>(&info);
  const std::string goal = DailyGoalText(info.ChallengeData.goalContentText, info.Type(), sprint ? sprint->GoalSpeedBonus : 0,
                                         static_cast<int>(info.LevelsArrangement.size()), info.TimeLimit);
  if (platform::TextWidget* text = GoalText.Get()) text->SetText(goal);
  if (platform::Image* icon = Icon.Get()) {
    if (const platform::Sprite* picture = FindDailyPicture(ChallengeIcons, info.Type(), "icon")) {
      icon->sprite = *picture;
    } else {
      platform::log::Error("The daily start view has no icon 'dc-{}-icon'", DailyPictureName(info.Type()));
    }
  }
}

void DailyGameStartView::Play() {
  // Subscribers run first, while the dialog has not yet been dismissed.
  OnPlayClick.Invoke();
  Dismiss(0.0f);
}

void DailyGameStartView::Cancel() {
  // Taking the record clears the pending one in GameModesController, so a subscriber has to pass
  // this argument on to the main menu or the record is lost.
  OnCancelClick.Invoke(TakeDailyMenuRecord());
  Dismiss(0.0f);
}

}  // namespace Velonti::Mosaro::UI
