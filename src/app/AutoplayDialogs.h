#pragma once
// The autoplay bot's answers to what the game asks: it declines every rewarded-video offer with
// its cancel button (or, accepting offers, watches the video to its end), finds the game-over view's buttons and the question dialog shown, and plays
// along with the tutorial overlay (confirms its notes with their buttons, closes the note
// without button with a drag, answers the end dialog). Each click waits until its dialog has
// been open for kSettleSeconds, as a player reads before clicking.
//
//   AutoplayDialogs dialogs(engine, pointer);
//   dialogs.DeclineOffers();
#include <cstdint>
#include <optional>

#include "app/AutoplayPointer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Selectable.h"

namespace Velonti::Mosaro::UI {
class GameOverView;
class SimpleQuestionDialog;
class TutorialComponent;
}  // namespace Velonti::Mosaro::UI

namespace Velonti::Mosaro::App {

struct AutoplayTotals;

class AutoplayDialogs {
 public:
  // Simulated seconds a dialog is given to show before the bot clicks it (again).
  static constexpr float kSettleSeconds = 0.5f;

  AutoplayDialogs(platform::Engine& engine, AutoplayPointer& pointer) : engine_(engine), pointer_(pointer) {}

  // A button of the game-over view (its child at path), once it shows and can be pressed.
  platform::Button* GameOverButton(const char* path) const;
  platform::Button* PlayAgainButton() const { return GameOverButton("ButtonsHolder/PlayAgainButton"); }
  platform::Button* HomeButton() const { return GameOverButton("ButtonsHolder/HomeButton"); }
  // The game-over view shown, if any.
  UI::GameOverView* GameOverView() const;
  // The daily start view's play button, while the view is shown.
  platform::Button* DailyStartPlayButton() const;
  // The question dialog shown, if any.
  UI::SimpleQuestionDialog* OpenQuestion() const;

  // A rewarded-video offer is answered once it has settled: declined with its cancel button,
  // or (accept) watched, the video left to run to its end. An offer whose video does not come
  // after a few presses is declined after all. The answers are counted in totals.
  void DeclineOffers(bool accept, AutoplayTotals& totals);
  // Forgets the offer seen, for a new game.
  void ForgetOffer() {
    offerSeenAt_.reset();
    watchPresses_ = 0;
  }
  // An ad card shows over the game (a video plays, or an interstitial waits to be closed).
  bool AdCardShown() const;

  // What following the tutorial overlay did this frame.
  enum class TutorialTurn {
    Play,         // the board is the bot's to play
    Wait,         // the overlay talks, a note settles or a drag goes on
    Dragged,      // a note without button is being closed by a drag (until DragEndsAt)
    EndAnswered,  // the end dialog's positive button was clicked
  };
  // Plays along with the tutorial overlay as a player does, counting the answers in totals.
  TutorialTurn FollowTutorial(UI::TutorialComponent& overlay, AutoplayTotals& totals);
  // The first frame after the last drag.
  uint64_t DragEndsAt() const { return dragEndsAt_; }

 private:
  float Now() const { return engine_.Time().Time(); }
  // Whether a dialog has been open long enough to be clicked (again): each click waits for it.
  bool Settled(platform::SceneObject& dialog);

  platform::Engine& engine_;
  AutoplayPointer& pointer_;
  // The dialog the bot is about to click, and when it first saw it or last clicked it.
  platform::ObjectHandle seenDialog_;
  float seenDialogAt_ = 0.0f;
  std::optional<float> offerSeenAt_;
  // Presses of the current offer's watch button.
  int watchPresses_ = 0;
  static constexpr int kWatchPresses = 3;
  uint64_t dragEndsAt_ = 0;
};

}  // namespace Velonti::Mosaro::App
