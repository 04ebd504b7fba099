#pragma once
// The tutorial overlay of the game screen. In a tutorial game it guides the five lessons:
// captions between them, notes (with or without an OK button) during them, rotation locked
// until the rotation lesson, the clock paused while it talks, the blocked-tile explanation
// whenever the player picks a pair that is not free, the speed-chain note at the first chain
// of the last lesson, the skip question and the end dialog. In every other game it does
// nothing.
//
//   overlay->Init(controller.GameMode.get(), &gameScreen);   // at the controller's init done
//   inputManager.OnEscCliced.Subscribe([&] { overlay->OnSkipClick(); });   // once started
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "board/AssetReference.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro {
class BasicGameMode;
class BasicGameModeInfo;
class InputManager;
struct TilesMatchInfo;
class TutorialGameMode;
}

namespace Velonti::Mosaro::UI {

class NotificationDialog;
class RotationArrowComponent;
class SimpleQuestionDialog;
class TutorialGameScreen;
class TutorialLessonGuide;

// Where the tutorial's end leads when something else than the scene flow decides (the autoplay
// bot, tests): one per engine, owned by its scene graph. Given the configuration to play next
// (none: the main menu). Empty: the scene flow.
struct TutorialHooks {
  std::function<void(BasicGameModeInfo* next)> LeaveTutorial;

  static TutorialHooks& Of(platform::SceneGraph& world) { return world.Owned<TutorialHooks>(); }
};

class TutorialComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "TutorialComponent";

  // _stage: the lesson being played (1 to 5) after the introduction (0).
  static constexpr int INITIAL_STAGE = 0;
  static constexpr int ROTATION_STAGE = 1;
  static constexpr int BLOCKING_STAGE = 2;
  static constexpr int CONFIRM_STAGE = 3;
  static constexpr int SPEEDBONUS_STAGE = 4;

  // The tutorial mode (owned by the game controller), or none in other modes.
  platform::Handle<TutorialGameMode> GameMode;
  // The game screen; none before Init and in other modes.
  TutorialGameScreen* GameView = nullptr;
  platform::Handle<RotationArrowComponent> _leftArrow;
  platform::Handle<RotationArrowComponent> _rightArrow;
  // The lesson caption (first text among the children) and the skip button (first button).
  platform::Handle<platform::TextWidget> _text;
  platform::Handle<platform::Button> _skipButton;
  int _stage = INITIAL_STAGE;
  // The note shown last, while it is remembered.
  platform::Handle<NotificationDialog> _notificationDialog;
  // The look of the notes (layout property "NoteTemplate"): a layout with a NotificationDialog
  // and, optionally, a child "Hand" (the hint pointing from the note). Without one the notes
  // are general notification dialogs.
  TemplateReference NoteTemplate;
  // The instruction panel (a TutorialLessonGuide among the children), when the layout has one.
  platform::Handle<TutorialLessonGuide> Guide;

  // Finds the caption and the skip button.
  void OnCreate() override;
  // Not hidden like other widgets: only the caption and the skip button start hidden; the skip
  // button runs OnSkipClick.
  void OnStart() override;
  void OnDestroy() override;

  // Does nothing unless the mode is the tutorial; otherwise subscribes to the mode, the game's
  // input manager and the game events hub, takes the screen's arrows and starts the
  // introduction.
  void Init(BasicGameMode* gameMode, TutorialGameScreen* gameView);
  // The skip question: "Skip" stores the tutorial as passed and leaves for the root mode (or
  // the main menu); "Cancel.Content" goes on with the tutorial.
  void OnSkipClick();

  // The end and skip dialogs while they are open (tests answer them).
  SimpleQuestionDialog* EndDialog() const;
  SimpleQuestionDialog* SkipDialog() const;
  // The introduction or a sequence between two lessons is running: the overlay is talking and
  // the next lesson is not ready for play yet.
  bool SequenceRunning() const { return talking_ > 0; }

  // Where the answers of the end and skip dialogs lead: the configuration to play next (the
  // mode to play is already set to it), or none for the main menu at the tutorial picker. The
  // world's TutorialHooks::LeaveTutorial when set; otherwise a configuration is loaded in the game
  // scene through the scene flow and none goes to the main menu at the tutorial picker.

 private:
  class TalkGuard;

  platform::Routine Introduction();
  platform::Routine RotationSequence();
  platform::Routine ArrowAnimation();
  platform::Routine AfterBlockingSequence();
  platform::Routine SpeedBonusSequence();
  platform::Routine BlockedPairRoutine();
  platform::Routine SpeedChainRoutine();

  void OnLevelStarted();
  void OnLevelPassed();
  void OnDrag(const glm::vec2& amount);
  void OnSpeedBonusTilesInfo(int level, const TilesMatchInfo& match);
  void OnTutorialEnd();

  void ShowCaption(const std::string& key);
  void HideCaption();
  void PauseTimer();
  void ResumeTimer();
  void ContinueToNextLesson();
  // Where a note's hand hint stands, from the note's centre; none: the note points at nothing.
  using HandHint = std::optional<glm::vec2>;
  // A note: with OK button (the action runs on OK) or without (no blocking layer).
  NotificationDialog* ShowNote(const std::string& key, const glm::vec2& size, const glm::vec2& position,
                               HandHint hand);
  NotificationDialog* ShowNote(const std::string& key, const glm::vec2& size, const glm::vec2& position,
                               HandHint hand, std::function<void()> onOk);
  NotificationDialog* MakeNote(const glm::vec2& size, HandHint hand);
  void Leave(BasicGameModeInfo* next);
  void UnsubscribeDrag();
  // The mode is still the game controller's (it goes with the scene).
  bool ModeAlive() const;
  TutorialGameScreen* Screen() const;

  platform::Handle<platform::Component> screenComponent_;
  platform::Handle<InputManager> input_;
  platform::Handle<SimpleQuestionDialog> endDialog_;
  platform::Handle<SimpleQuestionDialog> skipDialog_;
  platform::EventToken endToken_;
  platform::EventToken rotationToken_;
  platform::EventToken dragToken_;
  platform::EventToken levelStartedToken_;
  platform::EventToken levelPassedToken_;
  platform::EventToken blockedToken_;
  platform::EventToken speedToken_;
  // Sequences running (the introduction and those between lessons).
  int talking_ = 0;
  // Lesson boards built so far (the one in play is this less one).
  int lessonsStarted_ = 0;
};

}  // namespace Velonti::Mosaro::UI
