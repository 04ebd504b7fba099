/*
 * Shows how a daily challenge ended and decides what the restart button does next. OnCreate looks
 * up the widgets by child path and hooks up the exit button; Init works through those handles, so
 * it has to run after OnCreate. On a win it keeps the day's first open challenge in next_ for the
 * button to start, on a loss the button replays the game. Leaving passes the record from
 * TakeDailyMenuRecord to Exit.
 */
#include "ui/DailyGameOverView.h"

#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/GameModesController.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {
namespace {

// A missing child and a child without a T both give an empty handle, and nothing is logged here.
// That makes the template's parts optional, so test Get() before using one.
template <typename T>
platform::Handle<T> DailyOverPart(const platform::SceneObject& view, std::string_view path) {
  platform::SceneObject* child = view.FindChild(path);
  return child ? platform::Handle<T>(child->GetComponent<T>()) : platform::Handle<T>();
}

// Takes a null button, so callers can pass RestartButton.Get() unchecked.
void DailyOverLabel(platform::Button* button, const std::string& text) {
  if (!button) return;
  if (auto* label = button->Object().GetComponentInChildren<platform::TextWidget>(true)) label->SetText(text);
}

}  // namespace

void DailyGameOverView::OnCreate() {
  GameOverView::OnCreate();
  const platform::SceneObject& view = Object();
  Title = DailyOverPart<platform::TextWidget>(view, "Title");
  Icon = DailyOverPart<platform::Image>(view, "Icon");
  Name = DailyOverPart<platform::TextWidget>(view, "Name");
  GoalText = DailyOverPart<platform::TextWidget>(view, "GoalText");
  RestartButton = DailyOverPart<platform::Button>(view, "ButtonsHolder/PlayAgainButton");
  ExitButton = DailyOverPart<platform::Button>(view, "ButtonsHolder/HomeButton");
  if (platform::Button* exit = ExitButton.Get()) {
    // The handler holds a handle instead of `this`: once the view is gone, Get() gives null and a
    // late click does nothing.
    const platform::Handle<DailyGameOverView> self(this);
    exitToken_ = exit->onClick.Subscribe([self] {
      if (DailyGameOverView* over = self.Get()) over->OnExitButtonClick();
    });
    DailyOverLabel(exit, ::Localization::Localized("HomeButton.Content"));
  }
}

void DailyGameOverView::OnDestroy() {
  if (platform::Button* restart = RestartButton.Get()) restart->onClick.Unsubscribe(restartToken_);
  if (platform::Button* exit = ExitButton.Get()) exit->onClick.Unsubscribe(exitToken_);
  GameOverView::OnDestroy();
}

// Keeps a single restart action per view: the previous one is removed by its token before the new
// one is added. Otherwise a second Init would let one click run both a replay and a next
// challenge.
void DailyGameOverView::listenRestart(std::function<void()> action) {
  platform::Button* restart = RestartButton.Get();
  if (!restart) return;
  restart->onClick.Unsubscribe(restartToken_);
  restartToken_ = restart->onClick.Subscribe(std::move(action));
}

void DailyGameOverView::Init(const GameOverInfo& info) {
  GameOverView::Init(info);
  const auto* daily = dynamic_cast<const DailyGameOverInfo*>(&info);
  const platform::Handle<DailyGameOverView> self(this);
  // Reset before the outcome is known, so that a loss or a finished day does not keep the
  // challenge of an earlier Init.
  next_.reset();
  if (info.IsSuccess) {
    if (platform::TextWidget* title = Title.Get()) title->SetText(::Localization::Localized("ChallengesCompleted_Title"));
    DailyOverLabel(RestartButton.Get(), ::Localization::Localized("NextChallenge"));
    GameModesController& modes = GameModesController::Instance();
    // A default TimePoint stands for no chosen day. Today's is then stored in the shared
    // controller, not just used here.
    if (modes.DailyChallangesDate == TimePoint{}) modes.DailyChallangesDate = DailyNow(Object().Graph());
    const CalendarDay day = DateTimeHelper::LocalDay(modes.DailyChallangesDate);
    if (const DailyInfo* record = MonthChallengesInfo::Instance().GetDailyInfo(day.day)) {
      if (const DailyChallengeInfo* open = FirstOpenChallenge(*record)) next_ = *open;
    }
    if (platform::Button* restart = RestartButton.Get()) {
      restart->interactable = next_.has_value();
      if (!next_) {
        platform::Graphic* graphic = restart->targetGraphic.Get();
        if (!graphic) graphic = restart->Object().GetComponent<platform::Graphic>();
        if (graphic) graphic->color = kGreyedOut;
      }
    }
    listenRestart([self] {
      if (DailyGameOverView* over = self.Get()) over->StartNextChallenge();
    });
  } else {
    if (platform::TextWidget* title = Title.Get()) title->SetText(::Localization::Localized("ChallengesInCompleted_Title"));
    DailyOverLabel(RestartButton.Get(), ::Localization::Localized("PlayAgain.Content"));
    listenRestart([self] {
      if (DailyGameOverView* over = self.Get()) over->Restart();
    });
  }
  // Name, goal and icon need fields that only a daily result has. The title and both buttons are
  // set up by now, so the player can still leave or restart.
  if (!daily) {
    platform::log::Error("DailyGameOverView: the result is not a daily one");
    return;
  }
  if (platform::TextWidget* name = Name.Get()) name->SetText(::Localization::Localized(daily->ChallengeNameLocalizationKey));
  if (platform::TextWidget* goal = GoalText.Get()) {
    goal->SetText(DailyGoalText(daily->GoalLocalizationKey, daily->Type, daily->TargetSpeedBonus, daily->TotalLevels, daily->TimeLimit));
  }
  if (platform::Image* icon = Icon.Get()) {
    if (const platform::Sprite* picture = FindDailyPicture(ChallengeIcons, daily->Type, "icon")) {
      icon->sprite = *picture;
    } else {
      platform::log::Error("The daily result view has no icon 'dc-{}-icon'", DailyPictureName(daily->Type));
    }
  }
}

void DailyGameOverView::StartNextChallenge() {
  if (!next_) return;
  // A local copy keeps the challenge valid even if next_ is reset while the start is running.
  const DailyChallengeInfo challenge = *next_;
  // A refused start leaves the button enabled, so the player can try again.
  if (StartDailyChallenge(challenge, *this)) {
    // The view stays until the scene goes; the button is not pressed twice.
    if (platform::Button* restart = RestartButton.Get()) restart->interactable = false;
  }
}

void DailyGameOverView::OnExitButtonClick() { Exit(TakeDailyMenuRecord()); }

}  // namespace Velonti::Mosaro::UI
