/*
 * Runs the game screen from its first frame until the player leaves. OnCreate finds the widgets,
 * OnStart subscribes to the controller's events, and OnInitDone decides whether the game starts at
 * once, after a question or through the tutorial. OnGameStarted then ties the widgets to the
 * running mode, and a finished game passes through GameOverSequence to the result view, which
 * leads to PlayAgain or ExitToMainMenu. Callbacks hold handles and look the screen, controller and
 * mode up again when they run, because any of them may be gone by then.
 */
#include "ui/GameView.h"

#include "board/BaseInputManager.h"
#include "board/TilesGroupController.h"
#include "modes/CommonAudioClips.h"
#include "modes/GameModesAudioClips.h"
#include "modes/TutorialGameMode.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/WidgetLayout.h"
#include "progress/ProgressController.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Audio/SoundManager.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/GameOverView.h"
#include "ui/LevelPassedProgress.h"
#include "ui/ScoreComponent.h"
#include "ui/SpeedBonusLable.h"
#include "ui/SpeedBonusMeterComponent.h"
#include "ui/StarsMeterComponent.h"
#include "ui/TimerComponent.h"
#include "ui/TutorialComponent.h"
#include "ui/RewardForAdDialogView.h"
#include "ui/RotationArrowComponent.h"
#include "ui/ScenesController.h"
#include "ui/SelectionPreviewComponent.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TimeInBottleDialogView.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"
#include "ui/PauseDialog.h"

namespace Velonti::Mosaro::UI {
namespace {

// A localized text, or the key itself without a localization manager.
std::string GameViewText(std::string_view key) {
  if (auto* localization = Localization::LocalizationManager::Instance()) return localization->GetLocalizationValue(key);
  return std::string(key);
}

// The controller keeps the seam for as long as it likes; the screen may go first, and then the
// offers are declined as the built-in seam declines them.
class GameViewDialogsLink : public GameScreenDialogs {
 public:
  explicit GameViewDialogsLink(GameView& view) : view_(&view) {}
  void ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed) override {
    // onClosed is moved on one path only: a live screen returns here, so the fallback below still
    // has the callback intact when it is needed.
    if (GameView* view = view_.Get()) return view->ShowTimeInBottle(mode, messageKey, std::move(onClosed));
    GameScreenDialogs::ShowTimeInBottle(mode, messageKey, std::move(onClosed));
  }
  void ShowRewardForAd(BasicGameMode& mode, Answer onClosed) override {
    if (GameView* view = view_.Get()) return view->ShowRewardForAd(mode, std::move(onClosed));
    GameScreenDialogs::ShowRewardForAd(mode, std::move(onClosed));
  }

 private:
  platform::Handle<GameView> view_;
};

// Looks on the named child itself and not below it. T must have a kTypeName, which the log uses,
// and a null result is left to the callers to test.
template <typename T>
T* GameViewChild(const platform::SceneObject& screen, std::string_view name) {
  platform::SceneObject* child = screen.FindChild(name);
  T* found = child ? child->GetComponent<T>() : nullptr;
  if (!found) platform::log::Error("The game screen has no {} on its child '{}'", T::kTypeName, name);
  return found;
}

platform::Button* GameViewButton(const platform::SceneObject& screen, std::string_view name) {
  platform::SceneObject* child = screen.FindChild(name);
  platform::Button* found = child ? child->GetComponent<platform::Button>() : nullptr;
  if (!found) platform::log::Error("The game screen has no button on its child '{}'", name);
  return found;
}

void GameViewSetActive(platform::Button* button, bool active) {
  if (button) button->Object().SetActive(active);
}

// An absent property is silent and leaves the reference as it was. Just the path is stored, and
// the template is fetched when MakeChild asks for it.
void GameViewReadTemplate(const nlohmann::json& entry, std::string_view key, TemplateReference& out,
                          const platform::WidgetLayoutContext& context) {
  const auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_string()) {
    platform::log::Error("Layout '{}': '{}' of GameView should be a template path; skipped", context.LayoutName(), key);
    return;
  }
  out.SetPath(it->get<std::string>());
}

}  // namespace

GameView::GameView() {
  // A collection game goes back to the collection menu, every other game to the main menu; the
  // record tells the menu where to open.
  LeaveScene = [this](const TransitionInfoPtr& record) {
    // A null record fails this cast as well and so leads to the main menu.
    if (std::dynamic_pointer_cast<OriginTransitionInfo>(record)) {
      StartRoutine(ScenesController::LoadOriginScene(record));
    } else {
      StartRoutine(ScenesController::LoadMainMenuScene(record));
    }
  };
}

// The pointer is borrowed from the controller and is null without a controller or a mode. Fetch it
// again after a wait or inside a callback instead of keeping it.
BasicGameMode* GameView::Mode() const {
  Mosaro::GameController* controller = GameController.Get();
  return controller ? controller->GameMode.get() : nullptr;
}

void GameView::OnCreate() {
  BaseView::OnCreate();
  const platform::SceneObject& screen = Object();
  PauseButton = GameViewButton(screen, "PauseButton");
  ReshuffleButton = GameViewButton(screen, "ReshuffleButton");
  BackButton = GameViewButton(screen, "BackButton");
  LeftArrow = GameViewChild<RotationArrowComponent>(screen, "LeftButton");
  RightArrow = GameViewChild<RotationArrowComponent>(screen, "RightButton");
  // These widgets are found by type anywhere below the screen, and a missing one is not logged.
  // Screens may therefore leave them out, and each use has to test the handle.
  TimerComponent = screen.GetComponentInChildren<UI::TimerComponent>();
  ScoreComponent = screen.GetComponentInChildren<UI::ScoreComponent>();
  StarsMeterComponent = screen.GetComponentInChildren<UI::StarsMeterComponent>();
  SpeedBonusMeterComponent = screen.GetComponentInChildren<UI::SpeedBonusMeterComponent>();
  PreviewComponent = screen.GetComponentInChildren<SelectionPreviewComponent>();
  // The flag includes inactive objects, so the tutorial overlay and the level progress are found
  // even while they are hidden.
  TutorialComponent = screen.GetComponentInChildren<UI::TutorialComponent>(true);
  LevelPassedProgress = screen.GetComponentInChildren<UI::LevelPassedProgress>(true);
}

void GameView::OnStart() {
  GameController = Mosaro::GameController::Instance;
  AudioSource = UIManager::Instance().AudioSource();
  const platform::Handle<GameView> self(this);
  if (platform::Button* pause = PauseButton.Get()) {
    pause->onClick.Subscribe([self] {
      if (GameView* view = self.Get()) view->OnPauseButtonClicked();
    });
    // Hidden until InitComponents shows it, so the player cannot pause before the mode is ready.
    pause->Object().SetActive(false);
  }
  if (platform::Button* back = BackButton.Get()) {
    back->onClick.Subscribe([self] {
      if (GameView* view = self.Get()) view->OnBackButtonClicked();
    });
  }
  if (platform::Button* reshuffle = ReshuffleButton.Get()) {
    reshuffle->onClick.Subscribe([self] {
      GameView* view = self.Get();
      if (!view) return;
      // The button hides itself after a click, whether or not there was a group to reshuffle.
      if (BasicGameMode* mode = view->Mode(); mode && mode->Controller) mode->Controller->ReshuffleGroup();
      GameViewSetActive(view->ReshuffleButton.Get(), false);
    });
  }
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) {
    platform::log::Error("The game screen found no game controller: no game starts");
    return;
  }
  dialogsLink_ = std::make_shared<GameViewDialogsLink>(*this);
  controller->SetDialogs(dialogsLink_);
  GameEventsBroadcaster& hub = *controller->EventsBroadcaster;
  // The order of these three tokens matters: OnDestroy unsubscribes by position, with 0 for init,
  // 1 for started and 2 for restarted. A new subscription needs a matching change there.
  hubTokens_.push_back(hub.OnInitDone.Subscribe([self] {
    if (GameView* view = self.Get()) view->OnInitDone();
  }));
  hubTokens_.push_back(hub.OnGameStarted.Subscribe([self] {
    if (GameView* view = self.Get()) view->OnGameStarted();
  }));
  hubTokens_.push_back(hub.OnGameRestarted.Subscribe([self] {
    if (GameView* view = self.Get()) view->OnGameRestarted();
  }));
}

void GameView::OnInitDone() {
  BasicGameMode* mode = Mode();
  Mosaro::GameController* controller = GameController.Get();
  if (!mode || !controller) {
    platform::log::Error("The game screen has no game mode to show");
    return;
  }
  switch (mode->ModeType()) {
    case GameModeType::Tutorial:
      // The tutorial overlay starts the game when its introduction is over; a screen without
      // one starts it at once.
      if (!TutorialComponent) StartRoutine(LateStartGame());
      break;
    case GameModeType::DailyChallenge:
      // The daily challenges' start view comes with the challenges: the game starts at once.
      StartRoutine(LateStartGame());
      break;
    default:
      // With a saved game nothing starts yet: the answer to the question chooses between
      // ContinueGame and StartGame.
      if (controller->HasSavedGame()) {
        ShowContinueDialog();
      } else {
        StartRoutine(LateStartGame());
      }
      break;
  }
  const platform::Handle<GameView> self(this);
  // Until the game runs, the back key asks about leaving. LateStartGame and the continue question
  // add their own handlers later, and this one stays subscribed until ReleaseBackKeys.
  TakeBackKey([self] {
    if (GameView* view = self.Get()) view->OnBackButtonClicked();
  });
  InitComponents();
}

// The buttons are set before the mode is tested, so without a mode the back and pause buttons
// still show. A tutorial hides both, and the reshuffle button starts hidden in every mode.
void GameView::InitComponents() {
  BasicGameMode* mode = Mode();
  GameViewSetActive(ReshuffleButton.Get(), false);
  const bool tutorial = dynamic_cast<TutorialGameMode*>(mode) != nullptr;
  GameViewSetActive(BackButton.Get(), !tutorial);
  GameViewSetActive(PauseButton.Get(), !tutorial);
  if (!mode) return;
  // The stars are counted against the clock, so a mode without a timer leaves this meter
  // uninitialised.
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get(); stars && mode->Timer) stars->Init(*mode, *mode->Timer);
  if (UI::SpeedBonusMeterComponent* meter = SpeedBonusMeterComponent.Get()) meter->Init(*mode);
  if (UI::TutorialComponent* overlay = TutorialComponent.Get()) overlay->Init(mode, this);
  if (UI::LevelPassedProgress* progress = LevelPassedProgress.Get()) progress->Init(*mode);
  if (RotationArrowComponent* left = LeftArrow.Get()) left->Init(mode, true);
  if (RotationArrowComponent* right = RightArrow.Get()) right->Init(mode, false);
}

platform::Routine GameView::LateStartGame() {
  // Waiting for the end of the frame lets OnInitDone finish, including InitComponents, before the
  // game starts. The controller is looked up after the wait because it may have gone in the
  // meantime.
  co_await platform::EndOfFrame{};
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) co_return;
  controller->StartGame();
  const platform::Handle<GameView> self(this);
  if (BasicGameMode* mode = Mode(); mode && mode->ModeType() == GameModeType::Tutorial) {
    if (TutorialComponent) {
      // In a tutorial the back key skips the overlay and does not open the pause dialog. The
      // handler holds the overlay's own handle, so it does nothing once the overlay is destroyed.
      const platform::Handle<UI::TutorialComponent> overlay = TutorialComponent;
      TakeBackKey([overlay] {
        if (UI::TutorialComponent* live = overlay.Get()) live->OnSkipClick();
      });
    }
    co_return;
  }
  // From here on the back key acts as the pause button, in every mode except the tutorial.
  TakeBackKey([self] {
    if (GameView* view = self.Get()) view->OnPauseButtonClicked();
  });
}

void GameView::ShowContinueDialog() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) {
    // Without the question the saved game is what the player would most likely want.
    if (Mosaro::GameController* controller = GameController.Get()) controller->ContinueGame();
    return;
  }
  dialog->IgnoreEsc = true;
  dialog->Init(GameViewText("ContinueDialog.Title"), GameViewText("ContinueDialog.Desc"),
               GameViewText("ContinueDialog.New"), GameViewText("ContinueDialog.Continue"));
  continueDialog_ = dialog;
  const platform::Handle<GameView> self(this);
  // Both buttons share this handler, which is copied into each subscription. The back key opens
  // the pause dialog only after an answer, since before that no game is running to be paused.
  auto answer = [self](bool continueSaved) {
    GameView* view = self.Get();
    if (!view) return;
    if (Mosaro::GameController* controller = view->GameController.Get()) {
      if (continueSaved) {
        controller->ContinueGame();
      } else {
        controller->StartGame();
      }
    }
    view->TakeBackKey([self] {
      if (GameView* live = self.Get()) live->OnPauseButtonClicked();
    });
  };
  // The positive button carries the "New" text and the negative one "Continue", so the positive
  // answer passes false and starts a fresh game.
  dialog->OnPositiveClickAction.Subscribe([answer] { answer(false); });
  dialog->OnNegativeClickAction.Subscribe([answer] { answer(true); });
}

void GameView::OnGameStarted() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  const BasicGameModeInfo* info = mode->GameInfo.Get();
  if (UI::TimerComponent* timer = TimerComponent.Get()) {
    // The clock is shown only if the mode's settings ask for it and a timer exists. In every other
    // case the widget is disabled, so that it does not show a time left from elsewhere.
    if (info && info->TimerEnabled && mode->Timer) {
      timer->Enable();
      timer->Init(*mode->Timer);
    } else {
      timer->Disable();
    }
  }
  if (UI::ScoreComponent* score = ScoreComponent.Get()) score->Init(*mode);
  if (PreviewComponent) PreviewComponent->Init(mode);
  // OnGameStart is called only while the meter is enabled, so a meter switched off during its Init
  // is left alone.
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get(); stars && stars->Enabled) stars->OnGameStart();
  ListenToGame();
  if (mode->ModeType() != GameModeType::DailyChallenge) {
    ShowSpeedBonusLabel = true;
    // The label is made once and reused by later games on this screen, because the handle stays
    // set while the label lives.
    if (!_speedBonusLabel) {
      if (platform::SceneObject* label = MakeChild(SpeedBonusLabelTemplate, "the speed-bonus label")) {
        _speedBonusLabel = label->GetComponent<SpeedBonusLable>();
        if (!_speedBonusLabel) platform::log::Warning("The speed-bonus label template makes no SpeedBonusLable");
      }
    }
  }
}

// A restart may bring a new mode, clock or score object, so the listeners are checked again.
// Objects already followed are skipped, which keeps one game over from opening two views.
void GameView::OnGameRestarted() {
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get()) stars->OnGameRestarted();
  ListenToGame();
}

// The game-over, time and speed-bonus handlers follow the mode, clock and score of the game;
// each is subscribed once per object.
void GameView::ListenToGame() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  const platform::Handle<GameView> self(this);
  // The stored pointer serves only to tell whether this is the same object. Mode, clock and score
  // are tested separately, so a new clock under an unchanged mode is still followed.
  if (listenedMode_ != mode) {
    listenedMode_ = mode;
    mode->OnGameOverAction.Subscribe([self](const std::shared_ptr<GameOverInfo>& result) {
      if (GameView* view = self.Get()) view->StartRoutine(view->GameOverSequence(result));
    });
  }
  if (mode->Timer && listenedTimer_ != mode->Timer.get()) {
    listenedTimer_ = mode->Timer.get();
    mode->Timer->OnTimeAddedAction.Subscribe([self](float seconds, const std::string& reason) {
      if (GameView* view = self.Get()) view->OnTimeAdded(seconds, reason);
    });
  }
  if (mode->ScoreController && listenedScore_ != mode->ScoreController.get()) {
    listenedScore_ = mode->ScoreController.get();
    mode->ScoreController->OnSpeedBonusTilesInfo.Subscribe([self](int level, const TilesMatchInfo& match) {
      if (GameView* view = self.Get()) view->OnSpeedBonusTilesInfo(level, match);
    });
  }
}

void GameView::OnTimeAdded(float seconds, const std::string& reason) {
  // Small bonuses are left out of the display only; the clock has already received them.
  if (seconds < kMinShownTimeBonus) return;
  if (UI::TimerComponent* timer = TimerComponent.Get()) timer->ShowBonusTime(seconds, reason);
}

void GameView::OnSpeedBonusTilesInfo(int level, const TilesMatchInfo& match) {
  // Only the player's own matches count, and only from level 2: a manual match at level 1 shows
  // nothing. At level 2 with its second tile already gone, the event and the label both get the
  // position (0, 0, 0).
  if (!match.ManualMatch || level < 2 || !ShowSpeedBonusLabel) return;
  const Tile* second = match.SecondTile.Get();
  const glm::vec3 at = second ? second->Object().Position() : glm::vec3(0.0f);
  // The event is raised even when there is no label object, so its listeners do not depend on the
  // template.
  OnSpeedBonusLabelShown.Invoke(level, at);
  if (SpeedBonusLable* label = _speedBonusLabel.Get()) label->Show(level, at);
}

// The new object becomes a child of the screen, and the scene graph owns it. A missing template
// gives null and a warning, so callers must go on without the object.
platform::SceneObject* GameView::MakeChild(const TemplateReference& reference, const char* what) {
  const platform::ObjectTemplate* objectTemplate = reference.Get();
  if (!objectTemplate) {
    platform::log::Warning("The game screen has no template for {} ('{}')", what, reference.Path());
    return nullptr;
  }
  return &objectTemplate->Instantiate(&Object());
}

// `pick` is a plain function pointer, so the lambdas passed in cannot capture anything and work
// from the mode they are given. It is called only when both a mode and an audio source exist, and
// a null clip plays nothing.
void GameView::PlayCommon(platform::AudioClipPtr (*pick)(const BasicGameMode&)) {
  BasicGameMode* mode = Mode();
  platform::AudioSource* source = AudioSource.Get();
  if (!mode || !source) return;
  if (platform::AudioClipPtr clip = pick(*mode)) source->PlayOneShot(clip);
}

namespace {
// Each level of the clip tables may be absent, and a gap at either one gives null.
const CommonAudioClips* GameViewCommonClips(const BasicGameMode& mode) {
  const GameModesAudioClips* clips = mode.AudioClips.Get();
  return clips ? clips->Common.Get() : nullptr;
}
}  // namespace

// The result is taken by value so that the routine shares ownership of it through the waits; a
// reference could dangle once the event that started it has returned.
platform::Routine GameView::GameOverSequence(std::shared_ptr<GameOverInfo> result) {
  co_await platform::WaitSeconds{kGameOverDelay};
  // The mode is looked up after the delay, and the sequence ends without a result view if the game
  // has been left meanwhile.
  BasicGameMode* mode = Mode();
  if (!mode) co_return;
  if (result && result->IsSuccess) {
    PlayCommon([](const BasicGameMode& m) {
      const CommonAudioClips* common = GameViewCommonClips(m);
      return common ? common->GameWinMusic.Get() : platform::AudioClipPtr();
    });
    MakeChild(CongratulationTemplate, "the win label");
    PlayCommon([](const BasicGameMode& m) {
      const CommonAudioClips* common = GameViewCommonClips(m);
      return common ? common->GameWinFireworks.Get() : platform::AudioClipPtr();
    });
    co_await platform::WaitSeconds{kWinSequenceSeconds};
  } else if (const BasicGameModeInfo* info = mode->GameInfo.Get(); info && info->TimerEnabled) {
    // Held by handle because the label may be destroyed during the wait; it is removed here only
    // if it still exists.
    platform::ObjectHandle label = MakeChild(TimesUpTemplate, "the time-up label");
    co_await platform::WaitSeconds{kTimesUpSeconds};
    if (platform::SceneObject* shown = label.Get()) shown->Graph().Destroy(*shown);
  }
  ShowGameOverView(result);
}

void GameView::ShowGameOverView(const std::shared_ptr<GameOverInfo>& result) {
  if (!result) return;
  // Listeners are told before the view is built, so they hear of the result even when no template
  // fits it.
  OnGameOverViewShown.Invoke(result);
  GameOverView* view = GameOverView::Create(*result);
  if (view) {
    const platform::Handle<GameView> self(this);
    view->OnRestartAction.Subscribe([self] {
      if (GameView* live = self.Get()) live->PlayAgain();
    });
    view->OnExitAction.Subscribe([self](const TransitionInfoPtr& record) {
      if (GameView* live = self.Get()) live->ExitToMainMenu(record);
    });
  }
  // The sound does not depend on the view and plays even if none could be created.
  PlayCommon([](const BasicGameMode& m) {
    const CommonAudioClips* common = GameViewCommonClips(m);
    return common ? common->GameOverScreen.Get() : platform::AudioClipPtr();
  });
}

void GameView::PlayAgain() {
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->PlayAgainButtonClick();
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) return;
  const BasicGameModeInfo* info = controller->GameModeInfo.Get();
  if (info && info->TimeInABottleEnabled) {
    // Clearing GameStarted keeps OnApplicationPause from opening the pause dialog over the offer.
    // The old game is reset first, so it does not stay behind the dialog in its finished state.
    controller->GameStarted = false;
    if (controller->GameMode) controller->GameMode->ResetGame();
    const platform::Handle<Mosaro::GameController> game(controller);
    // The answer is ignored here because the game restarts either way; the extra seconds are added
    // by the dialog's close handler. The callback holds the controller and not the screen, so the
    // restart does not need a live screen.
    ShowTimeInABottleDialog([game](bool) {
      if (Mosaro::GameController* live = game.Get()) live->RestartGame();
    });
    return;
  }
  controller->RestartGame();
}

void GameView::OnBackButtonClicked() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  const GameModeType type = mode->ModeType();
  // Collection and daily games warn with the restart text, while the other modes ask only about
  // suspending the game.
  const bool warning = type == GameModeType::Origin || type == GameModeType::DailyChallenge;
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(GameViewText(warning ? "QuitGame" : "SuspendGame"),
               GameViewText(warning ? "Restart_Game_Warning.Text" : "confirm"), GameViewText("Yes"), GameViewText("No"));
  const platform::Handle<GameView> self(this);
  // The type is copied into the handler, so the right menu is opened even if the mode is gone when
  // the player answers.
  dialog->OnPositiveClickAction.Subscribe([self, type] {
    GameView* view = self.Get();
    if (!view) return;
    TransitionInfoPtr record;
    switch (type) {
      case GameModeType::Origin: record = OriginTransitionInfo::LevelsMode(); break;
      case GameModeType::DailyChallenge: record = MainMenuTransitionInfo::DailyPickerPoint(); break;
      case GameModeType::Tutorial: record = MainMenuTransitionInfo::TutorialPickerPoint(); break;
      default: record = MainMenuTransitionInfo::ModePickerPoint(); break;
    }
    view->ExitToMainMenu(record);
  });
  dialog->OnNegativeClickAction.Subscribe([self] {
    GameView* view = self.Get();
    // Declining resumes the game, and the combined test covers a missing screen as well as a
    // missing controller.
    if (Mosaro::GameController* controller = view ? view->GameController.Get() : nullptr) controller->ResumeGame(true);
  });
}

// Opens the dialog and listens for its two requests, each of which leads to a second question
// before anything is lost. The back key and OnApplicationPause also come through here, so their
// pauses count as menu button clicks in the analytics.
void GameView::OnPauseButtonClicked() {
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->MenuButtonClick();
  PauseDialog* dialog = PauseDialog::Create();
  if (!dialog) return;
  const platform::Handle<GameView> self(this);
  dialog->OnExitRequest.Subscribe([self] {
    if (GameView* view = self.Get()) view->OnBackButtonClicked();
  });
  dialog->OnRestartRequest.Subscribe([self] {
    if (GameView* view = self.Get()) view->ShowRestartWarning();
  });
}

void GameView::ShowRestartWarning() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(GameViewText("QuitGame"), GameViewText("Restart_Game_Warning.Text"), GameViewText("Yes"),
               GameViewText("No"));
  const platform::Handle<GameView> self(this);
  dialog->OnPositiveClickAction.Subscribe([self] {
    // PlayAgain is used instead of a direct restart, so the offer of extra time also appears here
    // when the mode has it enabled.
    if (GameView* view = self.Get()) view->PlayAgain();
  });
  dialog->OnNegativeClickAction.Subscribe([self] {
    GameView* view = self.Get();
    if (Mosaro::GameController* controller = view ? view->GameController.Get() : nullptr) controller->ResumeGame(true);
  });
}

// The order matters: the game is ended first, LastPlayed is cleared before Save so that the
// cleared value is what gets stored, and leaving comes last because it starts loading another
// scene. With an empty LeaveScene the progress is still saved but the screen stays.
void GameView::ExitToMainMenu(const TransitionInfoPtr& record) {
  if (Mosaro::GameController* controller = GameController.Get()) controller->ExitGame();
  ProgressController& progress = Mosaro::GameController::Progress();
  progress.LastPlayed = nullptr;
  progress.Save();
  if (LeaveScene) LeaveScene(record);
}

RewardForAdDialogView* GameView::GetRewardForAdDialog() {
  // Set before the dialog exists, so that an application pause caused by the ad does not open the
  // pause dialog. It is cleared again if creation fails or when the window closes.
  adPresented = true;
  RewardForAdDialogView* dialog = RewardForAdDialogView::Create();
  if (!dialog) {
    adPresented = false;
    return nullptr;
  }
  const platform::Handle<GameView> self(this);
  // The handler needs its own token to unsubscribe, but the token exists only after Subscribe
  // returns. The shared pointer lets the handler be built first and see the value later.
  auto token = std::make_shared<platform::EventToken>();
  const platform::Handle<RewardForAdDialogView> offer(dialog);
  *token = dialog->OnWindowClose.Subscribe([self, token, offer](bool) {
    if (GameView* view = self.Get()) view->adPresented = false;
    if (RewardForAdDialogView* live = offer.Get()) live->OnWindowClose.Unsubscribe(*token);
  });
  return dialog;
}

TimeInBottleDialogView* GameView::GetTimeInABottleDialog(ResumeAction onResume) {
  adPresented = true;
  ShowTimeInABottleDialog(std::move(onResume));
  // The dialog is looked up in the scene because the call above returns nothing. The result may be
  // null, and onResume has then already been called with false.
  return Object().Graph().FindObjectOfType<TimeInBottleDialogView>();
}

void GameView::ShowTimeInABottleDialog(ResumeAction onResume) {
  BasicGameMode* mode = Mode();
  const BasicGameModeInfo* info = mode ? mode->GameInfo.Get() : nullptr;
  TimeInBottleDialogView* dialog = TimeInBottleDialogView::Create();
  if (!dialog) {
    adPresented = false;
    // Without a dialog the offer counts as declined, so a caller waiting for the answer, such as
    // PlayAgain, still goes on.
    if (onResume) onResume(false);
    return;
  }
  const float seconds = info ? info->TimeInBottle : 0.0f;
  dialog->SetTimeParameter(seconds);
  const platform::Handle<TimeInBottleDialogView> offer(dialog);
  // One shared pair holds both tokens, because the close handler has to end the ad subscription as
  // well as its own.
  auto tokens = std::make_shared<std::pair<platform::EventToken, platform::EventToken>>();
  tokens->first = dialog->OnAdsWindowOpen.Subscribe([] {
    if (auto* sound = Audio::SoundManager::Instance()) sound->Mute();
  });
  const platform::Handle<GameView> self(this);
  tokens->second = dialog->OnWindowClose.Subscribe([self, offer, tokens, onResume, seconds](bool giveTime) {
    if (TimeInBottleDialogView* live = offer.Get()) {
      live->OnAdsWindowOpen.Unsubscribe(tokens->first);
      live->OnWindowClose.Unsubscribe(tokens->second);
    }
    GameView* view = self.Get();
    // The flag is cleared before onResume runs, so the resumed game can again be paused by the
    // application.
    if (view) view->adPresented = false;
    if (auto* sound = Audio::SoundManager::Instance()) sound->Unmute();
    // onResume comes before the time is added. In PlayAgain this means RestartGame has run by the
    // time AddTime is called: with 30 seconds on offer and a positive answer, the restarted game's
    // clock receives the 30.
    if (onResume) onResume(giveTime);
    if (!giveTime || !view) return;
    view->PlayCommon([](const BasicGameMode& m) {
      const CommonAudioClips* common = GameViewCommonClips(m);
      return common ? common->TimeInABottle.Get() : platform::AudioClipPtr();
    });
    // The mode is fetched again, since onResume may have changed it.
    if (BasicGameMode* live = view->Mode(); live && live->Timer) live->Timer->AddTime(seconds, kAdsTimeReason);
  });
}

void GameView::ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed) {
  TimeInBottleDialogView* dialog = GetTimeInABottleDialog(std::move(onClosed));
  // No answer is needed when the dialog is missing, because ShowTimeInABottleDialog has already
  // given it. A dialog without a message text keeps its own wording.
  if (dialog && dialog->MessageText) {
    // The mode's own message, shown with the seconds on offer.
    dialog->MessageText->LocalizationKey(messageKey);
    const BasicGameModeInfo* info = mode.GameInfo.Get();
    dialog->SetTimeParameter(info ? info->TimeInBottle : 0.0f);
  }
}

void GameView::ShowRewardForAd(BasicGameMode& mode, Answer onClosed) {
  (void)mode;
  RewardForAdDialogView* dialog = GetRewardForAdDialog();
  if (!dialog) {
    if (onClosed) onClosed(false);
    return;
  }
  // This listener is separate from the one GetRewardForAdDialog added, which only clears
  // adPresented. The player's answer goes to the mode from here.
  dialog->OnWindowClose.Subscribe([onClosed](bool granted) {
    if (onClosed) onClosed(granted);
  });
}

void GameView::OnApplicationPause(bool paused) {
  // Only going into the background counts; coming back does nothing. An ad or offer on the screen
  // also blocks the pause.
  if (!paused || adPresented) return;
  Mosaro::GameController* controller = GameController.Get();
  if (!controller || !controller->GameStarted) return;
  // Open dialogs are closed first, because closing them afterwards would take the new pause dialog
  // away too.
  UIManager::Instance().CloseAllModalViews();
  OnPauseButtonClicked();
}

void GameView::TakeBackKey(std::function<void()> handler) {
  BaseInputManager* input = BaseInputManager::Current.Get();
  if (!input) return;
  // Tokens are valid only for the manager that gave them, so a different manager starts with an
  // empty list. ReleaseBackKeys relies on every stored token belonging to backKeyManager_.
  if (backKeyManager_.Get() != input) {
    backKeyTokens_.clear();
    backKeyManager_ = input;
  }
  // Tokens are added and not replaced, so one screen may hold several handlers until
  // ReleaseBackKeys drops them all.
  backKeyTokens_.push_back(input->OnEscCliced.Subscribe(std::move(handler)));
}

void GameView::ReleaseBackKeys() {
  // If the manager has already been destroyed there is nothing to unsubscribe from, and only the
  // stored tokens are cleared.
  if (BaseInputManager* input = backKeyManager_.Get()) {
    for (const platform::EventToken& token : backKeyTokens_) input->OnEscCliced.Unsubscribe(token);
  }
  backKeyTokens_.clear();
  backKeyManager_.Reset();
}

void GameView::OnDestroy() {
  BaseView::OnDestroy();
  ReleaseBackKeys();
  if (Mosaro::GameController* controller = GameController.Get()) {
    if (controller->EventsBroadcaster) {
      GameEventsBroadcaster& hub = *controller->EventsBroadcaster;
      // The tokens exist only if OnStart found a controller; otherwise the list is empty and the
      // positions below must not be read.
      if (hubTokens_.size() == 3) {
        hub.OnInitDone.Unsubscribe(hubTokens_[0]);
        hub.OnGameStarted.Unsubscribe(hubTokens_[1]);
        hub.OnGameRestarted.Unsubscribe(hubTokens_[2]);
      }
    }
  }
  hubTokens_.clear();
  GameController.Reset();
}

// Registers the screen as a layout type with four optional template paths. A missing or wrong path
// does not stop the screen from being built; MakeChild warns later if it is asked for a template
// that is not there.
void RegisterGameViewComponents() {
  platform::WidgetComponentRegistry::Register(
      "GameView", [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext& context) {
        auto& view = object.AddComponent<GameView>();
        GameViewReadTemplate(entry, "SpeedBonusLabelTemplate", view.SpeedBonusLabelTemplate, context);
        GameViewReadTemplate(entry, "CongratulationTemplate", view.CongratulationTemplate, context);
        GameViewReadTemplate(entry, "TimeBonusTemplate", view.TimeBonusTemplate, context);
        GameViewReadTemplate(entry, "TimesUpTemplate", view.TimesUpTemplate, context);
      });
}

}  // namespace Velonti::Mosaro::UI
