/*
 * Answers the dialogs a running game puts up, by looking up the live view in the scene on each
 * call and clicking its widgets through the pointer. The finders return null unless what they look
 * for is showing and, for a button, can be pressed, so a result holds for the frame in which it
 * was asked. DeclineOffers and FollowTutorial need to be called frame after frame: they keep their
 * settle clocks in members and act only on a call that finds the clock run out.
 */
#include "app/AutoplayDialogs.h"

#include "app/AutoplayBot.h"
#include "ui/DailyGameStartView.h"
#include "ui/GameOverView.h"
#include "ui/HouseAds.h"
#include "ui/NotificationDialog.h"
#include "ui/RewardOfferDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TutorialComponent.h"

namespace Velonti::Mosaro::App {

platform::Button* AutoplayDialogs::GameOverButton(const char* path) const {
  auto* view = engine_.World().FindObjectOfType<UI::GameOverView>();
  platform::SceneObject* holder = view ? view->Object().FindChild(path) : nullptr;
  auto* button = holder ? holder->GetComponent<platform::Button>() : nullptr;
  return button && holder->ActiveInHierarchy() && button->IsInteractable() ? button : nullptr;
}

UI::GameOverView* AutoplayDialogs::GameOverView() const {
  auto* view = engine_.World().FindObjectOfType<UI::GameOverView>();
  return view && !view->Object().IsBeingDestroyed() && view->IsVisible() ? view : nullptr;
}

platform::Button* AutoplayDialogs::DailyStartPlayButton() const {
  auto* start = engine_.World().FindObjectOfType<UI::DailyGameStartView>();
  if (!start || start->Object().IsBeingDestroyed() || !start->IsVisible()) return nullptr;
  platform::Button* play = start->PlayButton.Get();
  return play && play->IsInteractable() ? play : nullptr;
}

UI::SimpleQuestionDialog* AutoplayDialogs::OpenQuestion() const {
  for (UI::SimpleQuestionDialog* dialog : engine_.World().FindObjectsOfType<UI::SimpleQuestionDialog>()) {
    if (!dialog->Object().IsBeingDestroyed() && dialog->IsVisible()) return dialog;
  }
  return nullptr;
}

// One call makes at most one click. An offer first seen at 10.0 gets its first answer at 10.5, and
// each answer restarts the clock. With accept, up to three answers press the watch button; the
// fourth goes on to the cancel button, as does an offer without a watch button.
void AutoplayDialogs::DeclineOffers(bool accept, AutoplayTotals& totals) {
  UI::RewardOfferDialog* offer = engine_.World().FindObjectOfType<UI::RewardOfferDialog>();
  if (!offer) {
    ForgetOffer();
    return;
  }
  // A video playing over the offer.
  if (AdCardShown()) {
    // Restarting the clock here gives the offer a fresh half second after the card has gone,
    // before it is answered again.
    offerSeenAt_ = Now();
    return;
  }
  if (!offerSeenAt_) offerSeenAt_ = Now();
  if (Now() - *offerSeenAt_ < kSettleSeconds) return;
  offerSeenAt_ = Now();
  if (accept && watchPresses_ < kWatchPresses) {
    if (platform::SceneObject* watch = offer->Object().FindDescendant("WatchButton")) {
      // Repeated presses for the same offer count as one acceptance.
      if (++watchPresses_ == 1) ++totals.offersAccepted;
      pointer_.ClickWidget(*watch);
      return;
    }
  }
  ++totals.offersDeclined;
  if (platform::SceneObject* cancel = offer->Object().FindDescendant("CancelButton")) {
    pointer_.ClickWidget(*cancel);
  } else if (auto* button = offer->Object().GetComponentInChildren<platform::Button>()) {
    pointer_.ClickWidget(button->Object());
  }
}

bool AutoplayDialogs::AdCardShown() const { return engine_.World().FindObjectOfType<UI::HouseAdCard>() != nullptr; }

// Keeps one clock for one dialog: a different object restarts it, and so does each true result, so
// a dialog that stays open after a click is given another half second before the next.
bool AutoplayDialogs::Settled(platform::SceneObject& dialog) {
  if (seenDialog_.Get() != &dialog) {
    seenDialog_ = &dialog;
    seenDialogAt_ = Now();
    return false;
  }
  if (Now() - seenDialogAt_ < kSettleSeconds) return false;
  seenDialogAt_ = Now();
  return true;
}

AutoplayDialogs::TutorialTurn AutoplayDialogs::FollowTutorial(UI::TutorialComponent& overlay, AutoplayTotals& totals) {
  // The last drag still goes on before this frame, so no other answer may start.
  if (engine_.Time().FrameCount() < dragEndsAt_) return TutorialTurn::Wait;
  if (UI::SimpleQuestionDialog* end = overlay.EndDialog()) {
    if (Settled(end->Object()) && end->PositiveButton) {
      pointer_.ClickWidget(end->PositiveButton->Object());
      ++totals.tutorialEndAnswers;
      return TutorialTurn::EndAnswered;
    }
    return TutorialTurn::Wait;
  }
  bool noteOpen = false;
  for (UI::NotificationDialog* note : engine_.World().FindObjectsOfType<UI::NotificationDialog>()) {
    if (note->Object().IsBeingDestroyed() || !note->IsVisible()) continue;
    noteOpen = true;
    if (!Settled(note->Object())) continue;
    platform::Button* ok = note->Button.Get();
    if (ok && ok->Object().ActiveInHierarchy()) {
      pointer_.ClickWidget(ok->Object());
      ++totals.tutorialNotesConfirmed;
      return TutorialTurn::Wait;
    }
    dragEndsAt_ = pointer_.Drag();
    ++totals.tutorialNotesDragged;
    return TutorialTurn::Dragged;
  }
  return noteOpen || overlay.SequenceRunning() ? TutorialTurn::Wait : TutorialTurn::Play;
}

}  // namespace Velonti::Mosaro::App
