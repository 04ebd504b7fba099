#pragma once
// The one screen of the game scene, for every mode and the tutorial: it decides how a game
// begins (continue question or an immediate start), turns the game controller's events into
// screen actions (widgets, bonus labels, the win and time-up sequences, the game-over view),
// offers pause, back, restart and leave, and shows the rewarded-video offers for the modes.
//
//   {"name": "GameScreen", "components": [{"type": "GameView",
//     "SpeedBonusLabelTemplate": "UI/Labels/SpeedBonusLabel", ...}],
//    "children": [{"name": "PauseButton", ...}, {"name": "BackButton", ...}, ...]}
//
// Leaving the game calls LeaveScene with the transition record once the game has been saved; by
// default it goes through the scene flow: a collection game's record (an OriginTransitionInfo)
// to the collection menu, any other to the main menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/AssetReference.h"
#include "board/TilesMatchInfo.h"
#include "modes/GameController.h"
#include "modes/GameOverInfo.h"
#include "modes/GameScreenDialogs.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/widgets/Selectable.h"
#include "ui/BaseView.h"
#include "modes/ScenesTransitionInfo.h"
#include "ui/TutorialGameScreen.h"

namespace Velonti::Mosaro {
class BaseInputManager;
class InputManager;
class CommonAudioClips;
}

namespace Velonti::Mosaro::UI {

class DailyMeterComponent;
class LevelPassedProgress;
class RateMeDialog;
class PauseDialog;
class RotationArrowComponent;
class ScoreComponent;
class SelectionPreviewComponent;
class SpeedBonusLable;
class SpeedBonusMeterComponent;
class StarsMeterComponent;
class TimerComponent;
class TutorialComponent;
class SimpleQuestionDialog;
class TimeInBottleDialogView;
class RewardForAdDialogView;

class GameView : public BaseView, public GameScreenDialogs, public TutorialGameScreen {
 public:
  static constexpr const char* kTypeName = "GameView";
  // Seconds from the result to the win or time-up sequence (or the game-over view).
  static constexpr float kGameOverDelay = 0.3f;
  // Length of the win sequence and of the time-up label.
  static constexpr float kWinSequenceSeconds = 4.5f;
  static constexpr float kTimesUpSeconds = 3.0f;
  // Added time below this shows no label.
  static constexpr float kMinShownTimeBonus = 1.0f;
  // The reason given with the time a rewarded video granted.
  static constexpr const char* kAdsTimeReason = "ads_show_time";
  // The time offer's message when play again starts a new game.
  static constexpr const char* kPlayAgainOfferMessage = "TimeInABottle_StartOffer";

  using LeaveHandler = std::function<void(const TransitionInfoPtr&)>;
  using ResumeAction = std::function<void(bool giveTime)>;

  // Templates (layout properties).
  TemplateReference SpeedBonusLabelTemplate;
  TemplateReference CongratulationTemplate;
  TemplateReference TimesUpTemplate;

  // Found when the screen is created.
  platform::Handle<platform::Button> PauseButton;      // child "PauseButton"
  platform::Handle<platform::Button> ReshuffleButton;  // child "ReshuffleButton"
  platform::Handle<platform::Button> BackButton;       // child "BackButton"
  platform::Handle<platform::Button> HintButton;       // child "HintButton"
  platform::Handle<platform::Button> UndoButton;       // child "UndoButton": the relaxation mode only
  platform::Handle<RotationArrowComponent> LeftArrow;   // on child "LeftButton"
  platform::Handle<RotationArrowComponent> RightArrow;  // on child "RightButton"
  // The heads-up display: the first of each among the active children (the tutorial overlay
  // and the level-progress bar among all of them).
  platform::Handle<UI::TimerComponent> TimerComponent;
  platform::Handle<UI::ScoreComponent> ScoreComponent;
  platform::Handle<UI::StarsMeterComponent> StarsMeterComponent;
  platform::Handle<UI::SpeedBonusMeterComponent> SpeedBonusMeterComponent;
  platform::Handle<SelectionPreviewComponent> PreviewComponent;
  platform::Handle<UI::TutorialComponent> TutorialComponent;
  platform::Handle<UI::LevelPassedProgress> LevelPassedProgress;
  platform::Handle<UI::DailyMeterComponent> DailyMeterComponent;

  // Taken at the first frame.
  platform::Handle<Mosaro::GameController> GameController;
  platform::Handle<platform::AudioSource> AudioSource;

  // Speed-bonus labels are shown in this game.
  bool ShowSpeedBonusLabel = false;
  // A rewarded-video offer is open: going to the background does not pause the game.
  bool adPresented = false;
  // The speed-bonus label made at the game start (none until then).
  platform::Handle<SpeedBonusLable> _speedBonusLabel;

  // Where leaving the game scene goes, after the game has been saved.
  LeaveHandler LeaveScene;

  // Raised when the speed-bonus label is asked to show (level, screen-independent world
  // position of the match's second tile), and when the game-over view is asked for.
  platform::Event<int, const glm::vec3&> OnSpeedBonusLabelShown;
  platform::Event<const std::shared_ptr<GameOverInfo>&> OnGameOverViewShown;

  GameView();

  // Finds the references.
  void OnCreate() override;
  // Takes the controller and the sound source, listens to the buttons and the controller.
  void OnStart() override;
  // Sent to the background during a game: every dialog closes and the pause dialog opens.
  void OnApplicationPause(bool paused) override;
  // Whether the hint and undo buttons take presses now (GameViewPlayAids.cpp).
  void OnUpdate() override;
  // Unregisters and lets go of the controller and the back key.
  void OnDestroy() override;

  // Waits for the end of this frame, starts a new game, then gives the back key to the pause
  // dialog (to the tutorial overlay's skip in the tutorial).
  platform::Routine LateStartGame() override;
  void SetShowSpeedBonusLabel(bool show) override { ShowSpeedBonusLabel = show; }
  bool GetShowSpeedBonusLabel() const override { return ShowSpeedBonusLabel; }
  RotationArrowComponent* GetLeftArrow() const override { return LeftArrow.Get(); }
  RotationArrowComponent* GetRightArrow() const override { return RightArrow.Get(); }

  // The back question by mode; from the back button, the pause dialog's exit and the back key.
  void OnBackButtonClicked();
  // The hint button and the H key: the mode lights a pair (GameViewPlayAids.cpp).
  void OnHintRequested();
  // The undo button and Ctrl+Z: the relaxation mode takes the last match back.
  void OnUndoRequested();
  // The undo button shows in the relaxation mode only, and takes clicks while there is a match
  // to take back and the board takes presses.
  void RefreshUndoButton();
  // The pause dialog, with its exit and restart requests.
  void OnPauseButtonClicked();
  // A new game in this scene: through the time-in-a-bottle offer when the mode has one.
  void PlayAgain();
  // Saves and leaves the game scene with the record.
  void ExitToMainMenu(const TransitionInfoPtr& record);
  // The rating request's question while it is open (after a daily challenge), else none.
  SimpleQuestionDialog* RatingQuestion() const;

  // The rewarded-video offers (opened by the modes through the dialogs seam).
  RewardForAdDialogView* GetRewardForAdDialog();
  TimeInBottleDialogView* GetTimeInABottleDialog(ResumeAction onResume);
  void ShowTimeInABottleDialog(ResumeAction onResume);

  // The seam the modes call.
  void ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed) override;
  void ShowRewardForAd(BasicGameMode& mode, Answer onClosed) override;
  void ShowNotice(const std::string& titleKey, const std::string& messageKey) override;
  // The caption of the notice's button.
  static constexpr const char* kNoticeButtonKey = "DailyChallenge_Broken_Button";

  // Keeps the screen's top edge this far below the top of the canvas (a banner shows above it),
  // so the top bar moves down with it.
  void SetTopInset(float height);
  float TopInset() const { return topInset_; }

  // The continue question while it is open (none otherwise).
  SimpleQuestionDialog* ContinueDialog() const { return continueDialog_.Get(); }

 private:
  BasicGameMode* Mode() const;
  void OnInitDone();
  void OnGameStarted();
  void OnGameRestarted();
  void InitComponents();
  void ShowContinueDialog();
  void ShowRestartWarning();
  void TakeBackKey(std::function<void()> handler);
  void ReleaseBackKeys();
  // The play aids' keys of the game's input manager, taken once the game is made.
  void ListenToPlayAidKeys();
  void ReleasePlayAidKeys();
  void ListenToGame();
  void OnTimeAdded(float seconds, const std::string& reason);
  void OnSpeedBonusTilesInfo(int level, const TilesMatchInfo& match);
  platform::Routine GameOverSequence(std::shared_ptr<GameOverInfo> result);
  void ShowGameOverView(const std::shared_ptr<GameOverInfo>& result);
  // The daily challenge's start view; false when it cannot be shown.
  bool ShowDailyStartView();
  // A clip of the mode's common clips, played once.
  void PlayCommon(ClipReference CommonAudioClips::*clip);
  // The seam handed to the controller (GameViewOffers.cpp).
  std::shared_ptr<GameScreenDialogs> MakeDialogsLink();
  platform::SceneObject* MakeChild(const TemplateReference& reference, const char* what);

  std::shared_ptr<GameScreenDialogs> dialogsLink_;
  // The rating request after a daily challenge, while it is open.
  std::shared_ptr<RateMeDialog> rateMe_;
  platform::Handle<SimpleQuestionDialog> continueDialog_;
  platform::Handle<BaseInputManager> backKeyManager_;
  std::vector<platform::EventToken> backKeyTokens_;
  platform::Handle<BasicGameMode> undoListened_;
  platform::Handle<BaseInputManager> aidKeysManager_;
  // Each key's event of the input manager, with the token of the screen's handler on it.
  std::vector<std::pair<platform::Event<> InputManager::*, platform::EventToken>> aidKeyTokens_;
  std::vector<platform::EventToken> hubTokens_;
  // The mode, clock and score whose events the screen follows.
  platform::Handle<BasicGameMode> listenedMode_;
  platform::Handle<GameTimer> listenedTimer_;
  platform::Handle<Mosaro::ScoreController> listenedScore_;
  float topInset_ = 0.0f;
};

// Lets layouts name the game screen: {"type": "GameView", "SpeedBonusLabelTemplate": path,
// "CongratulationTemplate": path, "TimesUpTemplate": path}.
void RegisterGameViewComponents();

}  // namespace Velonti::Mosaro::UI
