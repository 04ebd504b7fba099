/*
 * Leads the player through the tutorial lessons with captions, notes and pauses of the clock,
 * written as routines that the game's events start. Init subscribes to the mode, the input and the
 * level events and starts the introduction, which starts the game. From then on a passed level
 * picks what comes next by _stage: a talking sequence, or the next lesson at once. The event
 * callbacks reach the overlay through a handle, since it may be gone by the time they run, and
 * ModeAlive guards the use of the mode after a wait.
 */
#include "ui/TutorialComponent.h"

#include <glm/geometric.hpp>

#include "board/InputManager.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/GameController.h"
#include "core/GameTimer.h"
#include "modes/ScoreController.h"
#include "modes/TutorialGameMode.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/RectTransform.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/NotificationDialog.h"
#include "ui/RotationArrowComponent.h"
#include "ui/ScenesController.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TutorialGameScreen.h"
#include "ui/TutorialLessonGuide.h"

namespace Velonti::Mosaro::UI {
namespace {

using platform::WaitSeconds;

// One tenth of the way toward the target per frame; done within 0.01 of it.
constexpr float kArrowStep = 0.1f;
// Each step leaves nine tenths of the distance, so the target is approached but not met exactly;
// this limit ends the loop. A glide of 300 units takes about 98 frames.
constexpr float kArrowCloseEnough = 0.01f;

// Where the hand hints stand, from the centre of their notes: under the blocked-tiles note
// toward the board, under the free-tiles note toward the board.
constexpr glm::vec2 kBlockedNoteHand{110.0f, -115.0f};
constexpr glm::vec2 kOpenNoteHand{-110.0f, -140.0f};
// The rotation note stands below the stack, between the arrows it talks about (it points at
// nothing: the arrows glide out beside it).
constexpr glm::vec2 kRotationNotePlace{0.0f, -300.0f};
// The notes are drawn this much larger than their layout, for a text that reads at a glance,
// and kept this far inside the screen.
constexpr float kNoteScale = 1.5f;
constexpr float kNoteScreenMargin = 24.0f;

// The note at its scale, moved inside its parent's rectangle where its place would cut it off.
void FitNoteOnScreen(NotificationDialog& note) {
  platform::RectTransform& rect = platform::RectTransform::Of(note.Object());
  note.Object().SetLocalScale(glm::vec3(kNoteScale, kNoteScale, 1.0f));
  const platform::RectTransform* parent = rect.ParentRect();
  // Without a parent rectangle there is nothing to measure against: the note keeps its place, but
  // the scale is already applied.
  if (!parent) return;
  // The farthest the note may stand from the parent's centre on each axis. In a parent of 1280 by
  // 720 a note of 300 by 200 has 640 - 225 - 24 = 391 across and 360 - 150 - 24 = 186 up, so a
  // place of {420, 130} becomes {391, 130}.
  const glm::vec2 room = parent->Size() / 2.0f - rect.Size() * kNoteScale / 2.0f - kNoteScreenMargin;
  // A note larger than the room would give clamp a lower bound above its upper one, so its place
  // is left alone.
  if (room.x < 0.0f || room.y < 0.0f) return;
  rect.anchoredPosition = glm::clamp(rect.anchoredPosition, -room, room);
}

}  // namespace

// Counts a sequence as running for as long as its routine lives (it may be stopped midway).
class TutorialComponent::TalkGuard {
 public:
  // The guard lives in the routine's frame, so the count drops both when the routine ends and when
  // it is destroyed while waiting. It refers to the overlay's own counter, which must outlive that
  // frame.
  explicit TalkGuard(int& count) : count_(count) { ++count_; }
  ~TalkGuard() { --count_; }
  // A copy would lower the count a second time for one increase.
  TalkGuard(const TalkGuard&) = delete;
  TalkGuard& operator=(const TalkGuard&) = delete;

 private:
  int& count_;
};

// A missing caption or skip button is logged but not fatal, because later uses check the handles.
// The guide is optional and its absence is not logged.
void TutorialComponent::OnCreate() {
  UIComponent::OnCreate();
  _text = Object().GetComponentInChildren<platform::TextWidget>(true);
  _skipButton = Object().GetComponentInChildren<platform::Button>(true);
  Guide = Object().GetComponentInChildren<TutorialLessonGuide>(true);
  if (!_text) platform::log::Error("Tutorial overlay '{}' has no caption text", Object().Name());
  if (!_skipButton) platform::log::Error("Tutorial overlay '{}' has no skip button", Object().Name());
}

void TutorialComponent::OnStart() {
  // The overlay itself stays: only its caption and skip button wait until they are needed.
  HideCaption();
  if (platform::Button* skip = _skipButton.Get()) {
    // Stays hidden until the introduction switches it on, about four seconds after it begins.
    skip->Object().SetActive(false);
    const platform::Handle<TutorialComponent> self(this);
    skip->onClick.Subscribe([self] {
      if (TutorialComponent* overlay = self.Get()) overlay->OnSkipClick();
    });
  }
}

// Takes back subscriptions only from sources that still exist: the input manager and the
// broadcaster are looked up, and the mode must still be the controller's current one.
void TutorialComponent::OnDestroy() {
  UnsubscribeDrag();
  if (GameController* controller = GameController::Instance.Get(); controller && controller->EventsBroadcaster) {
    if (levelStartedToken_) controller->EventsBroadcaster->OnLevelStarted.Unsubscribe(levelStartedToken_);
    if (levelPassedToken_) controller->EventsBroadcaster->OnLevelPassed.Unsubscribe(levelPassedToken_);
  }
  if (ModeAlive()) {
    if (endToken_) GameMode->OnTutorialEndAction.Unsubscribe(endToken_);
    if (speedToken_ && GameMode->ScoreController) GameMode->ScoreController->OnSpeedBonusTilesInfo.Unsubscribe(speedToken_);
  }
  // Cleared even where the source was already gone, so no stale token is left to be used again.
  levelStartedToken_ = levelPassedToken_ = endToken_ = speedToken_ = {};
  GameMode = nullptr;
  GameView = nullptr;
}

// True only while the controller still runs the very mode given to Init. A mode that has been
// replaced counts as gone, which keeps late callbacks and resumed routines from acting on it.
bool TutorialComponent::ModeAlive() const {
  const GameController* controller = GameController::Instance.Get();
  return GameMode && controller && controller->GameMode.get() == GameMode.Get();
}

// A set token with a null handle means a screen component that has died. A screen that is no scene
// component never sets the token, so its plain pointer is returned unchecked and must outlive its
// use here.
TutorialGameScreen* TutorialComponent::Screen() const {
  // A screen that is a scene component is used only while it lives.
  if (screenComponent_.Token() && !screenComponent_) return nullptr;
  return GameView;
}

void TutorialComponent::Init(BasicGameMode* gameMode, TutorialGameScreen* gameView) {
  // For any other mode the overlay stays idle: nothing is subscribed and no sequence starts.
  auto* tutorial = dynamic_cast<TutorialGameMode*>(gameMode);
  if (!tutorial) return;
  _stage = INITIAL_STAGE;
  GameView = gameView;
  screenComponent_ = dynamic_cast<platform::Component*>(gameView);
  GameMode = tutorial;
  const platform::Handle<TutorialComponent> self(this);

  endToken_ = tutorial->OnTutorialEndAction.Subscribe([self] {
    if (TutorialComponent* overlay = self.Get()) overlay->OnTutorialEnd();
  });
  if (InputManager* input = InputManager::Instance()) {
    input_ = input;
    // One handler serves both events, so whichever comes first can close an open note.
    const auto drag = [self](const glm::vec2& amount) {
      if (TutorialComponent* overlay = self.Get()) overlay->OnDrag(amount);
    };
    rotationToken_ = input->OnRotationRequestEvent.Subscribe(drag);
    dragToken_ = input->OnDragEvent.Subscribe(drag);
  } else {
    platform::log::Warning("Tutorial overlay: the scene has no game input manager");
  }
  if (TutorialGameScreen* screen = Screen()) {
    _leftArrow = screen->GetLeftArrow();
    _rightArrow = screen->GetRightArrow();
  }
  if (GameController* controller = GameController::Instance.Get(); controller && controller->EventsBroadcaster) {
    levelStartedToken_ = controller->EventsBroadcaster->OnLevelStarted.Subscribe([self] {
      if (TutorialComponent* overlay = self.Get()) overlay->OnLevelStarted();
    });
    levelPassedToken_ = controller->EventsBroadcaster->OnLevelPassed.Subscribe([self] {
      if (TutorialComponent* overlay = self.Get()) overlay->OnLevelPassed();
    });
  }
  StartRoutine(Introduction());
}

// ---- the sequences

platform::Routine TutorialComponent::Introduction() {
  // Opens the tutorial and starts the game about six seconds later: 1 s of quiet, a 2 s caption, 1
  // s of quiet, then a second 2 s caption with the skip button available.
  const TalkGuard talking(talking_);
  PauseTimer();
  // Rotation stays locked through the first lesson; RotationSequence unlocks it.
  if (InputManager* input = input_.Get()) input->RotationAllowed = false;
  co_await WaitSeconds{1.0f};
  ShowCaption("tutorial_learn_how_to_play");
  co_await WaitSeconds{2.0f};
  HideCaption();
  co_await WaitSeconds{1.0f};
  if (platform::Button* skip = _skipButton.Get()) skip->Object().SetActive(true);
  ShowCaption("tutorial_match");
  co_await WaitSeconds{2.0f};
  HideCaption();
  ResumeTimer();
  if (TutorialGameScreen* screen = Screen()) {
    co_await screen->LateStartGame();
  } else {
    platform::log::Warning("Tutorial overlay: no game screen; the tutorial starts on the controller");
    // Stands in for the screen's delayed start, so the controller does not start the game in the
    // middle of a frame.
    co_await platform::EndOfFrame{};
    if (GameController* controller = GameController::Instance.Get()) controller->StartGame();
  }
  // No speed labels before the last lesson.
  if (TutorialGameScreen* screen = Screen()) screen->SetShowSpeedBonusLabel(false);
  // Set only after the start, so that passing the first lesson leads to RotationSequence.
  _stage = ROTATION_STAGE;
}

// Teaches rotation between the first and the second lesson. The next board is loaded while the
// clock is still paused; the arrows follow 2 s later, and rotation with its note 1 s after them.
platform::Routine TutorialComponent::RotationSequence() {
  const TalkGuard talking(talking_);
  PauseTimer();
  co_await WaitSeconds{1.0f};
  ShowCaption("tutorial_rotate");
  co_await WaitSeconds{2.0f};
  HideCaption();
  ContinueToNextLesson();
  co_await WaitSeconds{2.0f};
  // Started beside this sequence and not awaited, so rotation is unlocked after one second whether
  // or not the glide has finished.
  StartRoutine(ArrowAnimation());
  co_await WaitSeconds{1.0f};
  if (InputManager* input = input_.Get()) input->RotationAllowed = true;
  ResumeTimer();
  // This note has no OK button; the player's first drag or rotation closes it through OnDrag.
  ShowNote("FUE_Popup_Rotation_Instructions_Mouse", {300.0f, 150.0f}, kRotationNotePlace, std::nullopt);
  ++_stage;
}

// Shows both arrows and glides them from the middle out to their resting places. It gives up
// quietly when an arrow is gone or has no transform.
platform::Routine TutorialComponent::ArrowAnimation() {
  co_await platform::NextFrame{};
  RotationArrowComponent* left = _leftArrow.Get();
  RotationArrowComponent* right = _rightArrow.Get();
  if (!left || !right) {
    platform::log::Warning("Tutorial overlay: the game screen has no rotation arrows to show");
    co_return;
  }
  for (RotationArrowComponent* arrow : {left, right}) {
    arrow->Enable();
    arrow->SetHelpEnabled(true);
  }
  const glm::vec2 leftTarget = RotationArrowComponent::GetTargetAnchoredPosition(true);
  const glm::vec2 rightTarget = RotationArrowComponent::GetTargetAnchoredPosition(false);
  if (!left->Transform || !right->Transform) co_return;
  left->Transform->anchoredPosition = glm::vec2(0.0f);
  right->Transform->anchoredPosition = glm::vec2(0.0f);
  // Only the right arrow's distance is tested; the left one takes the same share of its own way in
  // each frame.
  while (glm::distance(right->Transform->anchoredPosition, rightTarget) > kArrowCloseEnough) {
    co_await platform::NextFrame{};
    // The arrows are fetched again after every wait, because the screen may have been destroyed in
    // between. The references below are therefore taken anew in each frame too.
    left = _leftArrow.Get();
    right = _rightArrow.Get();
    if (!left || !right || !left->Transform || !right->Transform) co_return;
    glm::vec2& leftAt = left->Transform->anchoredPosition;
    glm::vec2& rightAt = right->Transform->anchoredPosition;
    // From 0 toward 300 the positions run 30, 57, 81.3 and so on. The step is per frame, so the
    // duration depends on the frame rate.
    leftAt += (leftTarget - leftAt) * kArrowStep;
    rightAt += (rightTarget - rightAt) * kArrowStep;
  }
}

platform::Routine TutorialComponent::AfterBlockingSequence() {
  const TalkGuard talking(talking_);
  PauseTimer();
  co_await WaitSeconds{1.0f};
  ShowCaption("tutorial_you're_getting_it_now");
  co_await WaitSeconds{2.0f};
  HideCaption();
  ResumeTimer();
  // Loads the next lesson only after the caption is gone. The stage moves on here because
  // OnLevelPassed leaves that to the sequences it starts.
  ContinueToNextLesson();
  ++_stage;
}

platform::Routine TutorialComponent::SpeedBonusSequence() {
  const TalkGuard talking(talking_);
  co_await platform::NextFrame{};
  PauseTimer();
  co_await WaitSeconds{1.0f};
  ShowCaption("tutorial_match_fast");
  co_await WaitSeconds{2.0f};
  HideCaption();
  ResumeTimer();
  ContinueToNextLesson();
  if (TutorialGameScreen* screen = Screen()) screen->SetShowSpeedBonusLabel(true);
  // Subscribing only now keeps chains made in earlier lessons from raising the speed note.
  if (ModeAlive() && GameMode->ScoreController) {
    const platform::Handle<TutorialComponent> self(this);
    speedToken_ = GameMode->ScoreController->OnSpeedBonusTilesInfo.Subscribe([self](int level, const TilesMatchInfo& match) {
      if (TutorialComponent* overlay = self.Get()) overlay->OnSpeedBonusTilesInfo(level, match);
    });
  }
  ++_stage;
}

// Explains blocked tiles after a wrong pair, with two notes in a row. The marks, the highlighting
// and the paused clock last across both notes and are undone together by the OK of the second.
platform::Routine TutorialComponent::BlockedPairRoutine() {
  co_await platform::NextFrame{};
  // The mode may have been replaced during the frame of waiting.
  if (!ModeAlive()) co_return;
  GameMode->MarkUnmarkBloced(true);
  PauseTimer();
  if (TilesGroupController* board = GameMode->Controller.Get()) board->SetHighlightingBlocked(true);
  const platform::Handle<TutorialComponent> self(this);
  ShowNote("FUE_Popup_Blocked", {300.0f, 150.0f}, {-280.0f, 170.0f}, kBlockedNoteHand, [self] {
    TutorialComponent* overlay = self.Get();
    if (!overlay) return;
    // The second note is created only when the first is confirmed, so the two are never opened
    // together.
    overlay->ShowNote("FUE_Popup_Open", {300.0f, 200.0f}, {420.0f, 130.0f}, kOpenNoteHand, [self] {
      TutorialComponent* shown = self.Get();
      if (!shown || !shown->ModeAlive()) return;
      shown->GameMode->MarkUnmarkBloced(false);
      if (TilesGroupController* board = shown->GameMode->Controller.Get()) board->SetHighlightingBlocked(false);
      shown->ResumeTimer();
    });
  });
}

// Explains the speed chain half a second after it happens, with the clock stopped and the board
// locked until the player confirms.
platform::Routine TutorialComponent::SpeedChainRoutine() {
  co_await WaitSeconds{0.5f};
  PauseTimer();
  const platform::Handle<TutorialComponent> self(this);
  ShowNote("FUE_Popup_SpeedChain", {600.0f, 150.0f}, {0.0f, 200.0f}, std::nullopt, [self] {
    TutorialComponent* overlay = self.Get();
    if (!overlay || !overlay->ModeAlive()) return;
    overlay->ResumeTimer();
    if (TilesGroupController* board = overlay->GameMode->Controller.Get()) board->SetInteractionEnabled(true);
  });
  if (ModeAlive()) {
    // The counterpart of the OK action above, which makes the board playable again.
    if (TilesGroupController* board = GameMode->Controller.Get()) board->SetInteractionEnabled(false);
  }
}

// ---- the game's notifications

void TutorialComponent::OnLevelStarted() {
  // A notification can still arrive after the mode was replaced, and its board must not be touched
  // then.
  if (!ModeAlive()) return;
  TilesGroup* board = GameMode->Board();
  if (!board) return;
  // The lesson number counts from 0 and is raised after use, so the first board started shows
  // lesson 0.
  if (TutorialLessonGuide* guide = Guide.Get()) guide->ShowLesson(lessonsStarted_, board);
  ++lessonsStarted_;
  const platform::Handle<TutorialComponent> self(this);
  // Subscribed on the board of the level just started, since the event belongs to the board and
  // not to the mode.
  blockedToken_ = board->OnBlockedTilesMatch.Subscribe([self] {
    if (TutorialComponent* overlay = self.Get()) overlay->StartRoutine(overlay->BlockedPairRoutine());
  });
}

void TutorialComponent::OnLevelPassed() {
  if (TutorialLessonGuide* guide = Guide.Get()) guide->Praise();
  // The talking sequences load the next lesson and advance _stage themselves once they have
  // spoken. The last branch has nothing to say and does both at once; doing so for the other cases
  // as well would skip a lesson.
  switch (_stage) {
    case ROTATION_STAGE:
      StartRoutine(RotationSequence());
      break;
    case CONFIRM_STAGE:
      StartRoutine(AfterBlockingSequence());
      break;
    case SPEEDBONUS_STAGE:
      StartRoutine(SpeedBonusSequence());
      break;
    case BLOCKING_STAGE:
    default:
      ContinueToNextLesson();
      ++_stage;
      break;
  }
}

// The first drag or rotation that finds a note open closes it and ends the listening, so later
// notes are not closed by dragging. With no note open the overlay goes on listening. The drag
// amount does not matter.
void TutorialComponent::OnDrag(const glm::vec2&) {
  NotificationDialog* note = _notificationDialog.Get();
  if (!note) return;
  // A note closed this way does not run its OK action.
  note->Dismiss(0.0f);
  _notificationDialog.Reset();
  UnsubscribeDrag();
}

void TutorialComponent::OnSpeedBonusTilesInfo(int level, const TilesMatchInfo&) {
  // Level 1 is passed over and the subscription kept; level 2 is the first to bring the note.
  if (level <= 1) return;
  // The note comes once: later chains find nobody listening.
  if (ModeAlive() && GameMode->ScoreController && speedToken_) {
    GameMode->ScoreController->OnSpeedBonusTilesInfo.Unsubscribe(speedToken_);
  }
  speedToken_ = {};
  StartRoutine(SpeedChainRoutine());
}

// May be called twice, from OnDrag and again from OnDestroy: the second call finds empty tokens
// and does nothing.
void TutorialComponent::UnsubscribeDrag() {
  if (InputManager* input = input_.Get()) {
    if (rotationToken_) input->OnRotationRequestEvent.Unsubscribe(rotationToken_);
    if (dragToken_) input->OnDragEvent.Unsubscribe(dragToken_);
  }
  rotationToken_ = dragToken_ = {};
}

// ---- end and skip

void TutorialComponent::OnTutorialEnd() {
  if (TutorialLessonGuide* guide = Guide.Get()) guide->Hide();
  if (!ModeAlive()) return;
  // Asked before the dialog is created, so the mode hears of the ending even if no dialog can be
  // made. The returned key is the caption of the positive button.
  const std::string positiveKey = GameMode->OnTutorialEndDialog();
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(::Localization::Localized("Tutorial.Tag"), ::Localization::Localized("TutorialComplete.Text"), ::Localization::Localized(positiveKey),
               ::Localization::Localized("FUE_Complete_Button1"));
  const platform::Handle<TutorialComponent> self(this);
  // Both answers leave through Leave; the mode decides which game follows, by
  // OnTutorialCompleteAccepted here and by OnTutorialReplay for the negative button.
  dialog->OnPositiveClickAction.Subscribe([self] {
    TutorialComponent* overlay = self.Get();
    if (overlay && overlay->ModeAlive()) overlay->Leave(overlay->GameMode->OnTutorialCompleteAccepted());
  });
  dialog->OnNegativeClickAction.Subscribe([self] {
    TutorialComponent* overlay = self.Get();
    if (overlay && overlay->ModeAlive()) overlay->Leave(overlay->GameMode->OnTutorialReplay());
  });
  // Remembered so that OnSkipClick opens no second question over this one.
  endDialog_ = dialog;
}

void TutorialComponent::OnSkipClick() {
  // Repeated clicks open no further dialog while a skip or end question exists.
  if (!ModeAlive() || skipDialog_ || endDialog_) return;
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(::Localization::Localized("TutorialSkip.Text"), ::Localization::Localized("TutorialSkipConfirm.Text"), ::Localization::Localized("Skip"),
               ::Localization::Localized("Cancel.Content"));
  const platform::Handle<TutorialComponent> self(this);
  // Only the positive answer is handled here; after a cancel the tutorial simply goes on.
  dialog->OnPositiveClickAction.Subscribe([self] {
    TutorialComponent* overlay = self.Get();
    if (overlay && overlay->ModeAlive()) overlay->Leave(overlay->GameMode->OnTutorialSkipConfirmed());
  });
  skipDialog_ = dialog;
}

SimpleQuestionDialog* TutorialComponent::EndDialog() const { return endDialog_.Get(); }
SimpleQuestionDialog* TutorialComponent::SkipDialog() const { return skipDialog_.Get(); }

// The way out for all answers that end the tutorial. A LeaveTutorial hook, when set, replaces the
// scene change entirely; otherwise a null next means the main menu.
void TutorialComponent::Leave(BasicGameModeInfo* next) {
  if (const TutorialHooks& hooks = TutorialHooks::Of(Object().Graph()); hooks.LeaveTutorial) {
    hooks.LeaveTutorial(next);
    return;
  }
  if (next) {
    // The mode to play is set: a game of it.
    platform::log::Info("Tutorial: starting <{}>", next->FullClassName());
    StartRoutine(ScenesController::LoadGameScene(nullptr));
  } else {
    platform::log::Info("Tutorial: over, back to the main menu");
    StartRoutine(ScenesController::LoadMainMenuScene(MainMenuTransitionInfo::TutorialPickerPoint()));
  }
}

// ---- helpers

void TutorialComponent::ShowCaption(const std::string& key) {
  platform::TextWidget* text = _text.Get();
  if (!text) return;
  text->Object().SetActive(true);
  text->SetText(::Localization::Localized(key));
  // The guide makes room while a caption is up; HideCaption brings it back, so the two calls
  // belong together.
  if (TutorialLessonGuide* guide = Guide.Get()) guide->StepAside();
}

void TutorialComponent::HideCaption() {
  if (platform::TextWidget* text = _text.Get()) text->Object().SetActive(false);
  if (TutorialLessonGuide* guide = Guide.Get()) guide->Resume();
}

// Does nothing without a live mode or a clock, so the sequences can call it after any wait without
// checks of their own. ResumeTimer and ContinueToNextLesson guard the mode in the same way.
void TutorialComponent::PauseTimer() {
  if (ModeAlive() && GameMode->Timer) GameMode->Timer->PauseTimer();
}

void TutorialComponent::ResumeTimer() {
  if (ModeAlive() && GameMode->Timer) GameMode->Timer->ResumeTimer();
}

void TutorialComponent::ContinueToNextLesson() {
  if (ModeAlive()) GameMode->ContinueLoadLevel();
}

// Builds the part both kinds of note share and leaves text and place to ShowNote. An empty
// template path selects the dialog's default template; null is returned when none can be created.
NotificationDialog* TutorialComponent::MakeNote(const glm::vec2& size, HandHint hand) {
  NotificationDialog* note = NoteTemplate.Path().empty()
                                 ? NotificationDialog::Create()
                                 : BaseModalView::CreateFromTemplate<NotificationDialog>(NoteTemplate, "the tutorial note");
  if (!note) return nullptr;
  note->SetAnimatorEnabled(false);
  note->SetSize(size);
  if (platform::SceneObject* hint = note->Object().FindChild("Hand")) {
    // Set in both directions, so a hand that is active in the template disappears when no place is
    // given for it.
    hint->SetActive(hand.has_value());
    if (hand) platform::RectTransform::Of(*hint).anchoredPosition = *hand;
  }
  // Only the newest note is held here, and it is the one OnDrag closes.
  _notificationDialog = note;
  return note;
}

NotificationDialog* TutorialComponent::ShowNote(const std::string& key, const glm::vec2& size, const glm::vec2& position,
                                                HandHint hand) {
  NotificationDialog* note = MakeNote(size, hand);
  if (!note) return nullptr;
  // The board stays playable under a note without button.
  note->InFront = false;
  note->Init(::Localization::Localized("Tutorial.Tag"), ::Localization::Localized(key));
  note->SetPosition(position);
  // Must come after SetPosition, because it corrects the place that was just set.
  FitNoteOnScreen(*note);
  return note;
}

NotificationDialog* TutorialComponent::ShowNote(const std::string& key, const glm::vec2& size, const glm::vec2& position,
                                                HandHint hand, std::function<void()> onOk) {
  NotificationDialog* note = MakeNote(size, hand);
  if (!note) return nullptr;
  note->Init(::Localization::Localized("Tutorial.Tag"), ::Localization::Localized(key), ::Localization::Localized("FUE_Popup_Ok"));
  // The action runs on OK only, so a caller must not rely on it when the note is closed by a drag.
  note->OnOkClickAction.Subscribe(std::move(onOk));
  note->SetPosition(position);
  FitNoteOnScreen(*note);
  return note;
}

}  // namespace Velonti::Mosaro::UI
