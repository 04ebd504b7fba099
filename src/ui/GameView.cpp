/*
 * Connects the game scene's widgets to the running game. OnCreate finds the buttons and displays,
 * OnStart subscribes to the controller's hub, and OnInitDone decides whether the game starts at
 * once, after a question or after an introduction. OnGameStarted then binds the displays that need
 * a running game and follows the mode, clock and score. The back key changes hands along the way:
 * it leaves the screen before the game starts and opens the pause dialog, or skips the tutorial,
 * afterwards. Widgets are held by handles that may be empty, so a layout can leave parts out.
 */
#include "ui/GameView.h"

#include "board/BaseInputManager.h"
#include "board/TilesGroupController.h"
#include "modes/TutorialGameMode.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DailyMeterComponent.h"
#include "ui/LevelPassedProgress.h"
#include "ui/RotationArrowComponent.h"
#include "ui/ScenesController.h"
#include "ui/ScoreComponent.h"
#include "ui/SelectionPreviewComponent.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/SpeedBonusLable.h"
#include "ui/SpeedBonusMeterComponent.h"
#include "ui/StarsMeterComponent.h"
#include "ui/TimerComponent.h"
#include "ui/TutorialComponent.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {
namespace {

// Looks only on the named child itself, not below it. A missing part is logged and returned as
// null, which leaves the handle empty and the screen running without it.
template <typename T>
T* ScreenChild(const platform::SceneObject& screen, std::string_view name) {
  platform::SceneObject* child = screen.FindChild(name);
  T* found = child ? child->GetComponent<T>() : nullptr;
  if (!found) platform::log::Error("The game screen has no {} on its child '{}'", T::kTypeName, name);
  return found;
}

platform::Button* ScreenButton(const platform::SceneObject& screen, std::string_view name) {
  platform::SceneObject* child = screen.FindChild(name);
  platform::Button* found = child ? child->GetComponent<platform::Button>() : nullptr;
  if (!found) platform::log::Error("The game screen has no button on its child '{}'", name);
  return found;
}

// Accepts null, so callers can pass a handle's content without checking that the layout has the
// button.
void SetActive(platform::Button* button, bool active) {
  if (button) button->Object().SetActive(active);
}

void ReadTemplate(const nlohmann::json& entry, std::string_view key, TemplateReference& out,
                          const platform::WidgetLayoutContext& context) {
  const auto it = entry.find(key);
  if (it == entry.end()) return;
  // A value of another kind, such as "TimesUpTemplate": 5, is logged and leaves the reference as
  // it was; the other properties are still read.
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
    // Types derived from OriginTransitionInfo match as well; an empty record fails the cast and
    // takes the main-menu branch.
    if (std::dynamic_pointer_cast<OriginTransitionInfo>(record)) {
      StartRoutine(ScenesController::LoadOriginScene(record));
    } else {
      StartRoutine(ScenesController::LoadMainMenuScene(record));
    }
  };
}

// Asks the controller anew on each call instead of keeping the mode, so the answer follows a
// change of mode. Null when the controller is gone or has no mode yet, which callers have to
// check.
BasicGameMode* GameView::Mode() const {
  Mosaro::GameController* controller = GameController.Get();
  return controller ? controller->GameMode.get() : nullptr;
}

void GameView::OnCreate() {
  BaseView::OnCreate();
  const platform::SceneObject& screen = Object();
  PauseButton = ScreenButton(screen, "PauseButton");
  ReshuffleButton = ScreenButton(screen, "ReshuffleButton");
  BackButton = ScreenButton(screen, "BackButton");
  HintButton = ScreenButton(screen, "HintButton");
  UndoButton = ScreenButton(screen, "UndoButton");
  LeftArrow = ScreenChild<RotationArrowComponent>(screen, "LeftButton");
  RightArrow = ScreenChild<RotationArrowComponent>(screen, "RightButton");
  // Unlike the buttons and arrows, a display that is not found is not logged: which ones a layout
  // has may differ, and later uses check the handle.
  TimerComponent = screen.GetComponentInChildren<UI::TimerComponent>();
  ScoreComponent = screen.GetComponentInChildren<UI::ScoreComponent>();
  StarsMeterComponent = screen.GetComponentInChildren<UI::StarsMeterComponent>();
  SpeedBonusMeterComponent = screen.GetComponentInChildren<UI::SpeedBonusMeterComponent>();
  PreviewComponent = screen.GetComponentInChildren<SelectionPreviewComponent>();
  // The true includes inactive children, so an overlay or progress bar that starts hidden is still
  // found.
  TutorialComponent = screen.GetComponentInChildren<UI::TutorialComponent>(true);
  LevelPassedProgress = screen.GetComponentInChildren<UI::LevelPassedProgress>(true);
  DailyMeterComponent = screen.GetComponentInChildren<UI::DailyMeterComponent>();
}

void GameView::OnStart() {
  GameController = Mosaro::GameController::Instance;
  AudioSource = UIManager::Instance().AudioSource();
  // Handlers get a handle instead of a plain `this`, so they can tell when the screen no longer
  // exists.
  const platform::Handle<GameView> self(this);
  if (platform::Button* pause = PauseButton.Get()) {
    pause->onClick.Subscribe(platform::Bind(self, &GameView::OnPauseButtonClicked));
    // Hidden until InitComponents shows it, since there is no game to pause yet.
    pause->Object().SetActive(false);
  }
  if (platform::Button* back = BackButton.Get()) {
    back->onClick.Subscribe(platform::Bind(self, &GameView::OnBackButtonClicked));
  }
  if (platform::Button* hint = HintButton.Get()) hint->onClick.Subscribe(platform::Bind(self, &GameView::OnHintRequested));
  if (platform::Button* undo = UndoButton.Get()) undo->onClick.Subscribe(platform::Bind(self, &GameView::OnUndoRequested));
  if (platform::Button* reshuffle = ReshuffleButton.Get()) {
    reshuffle->onClick.Subscribe([self] {
      GameView* view = self.Get();
      if (!view) return;
      // The button hides after one press even when there is no board to reshuffle.
      if (BasicGameMode* mode = view->Mode(); mode && mode->Controller) mode->Controller->ReshuffleGroup();
      SetActive(view->ReshuffleButton.Get(), false);
    });
  }
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) {
    platform::log::Error("The game screen found no game controller: no game starts");
    return;
  }
  dialogsLink_ = MakeDialogsLink();
  // The link is handed over before the hub is listened to, so the dialogs are in place when
  // OnInitDone starts a game.
  controller->SetDialogs(dialogsLink_);
  GameEventsBroadcaster& hub = *controller->EventsBroadcaster;
  // OnDestroy unsubscribes these tokens by index, so their order here must stay OnInitDone,
  // OnGameStarted, OnGameRestarted.
  hubTokens_.push_back(hub.OnInitDone.Subscribe(platform::Bind(self, &GameView::OnInitDone)));
  hubTokens_.push_back(hub.OnGameStarted.Subscribe(platform::Bind(self, &GameView::OnGameStarted)));
  hubTokens_.push_back(hub.OnGameRestarted.Subscribe(platform::Bind(self, &GameView::OnGameRestarted)));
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
      // The start view presents the challenge; without one the game starts at once.
      if (!ShowDailyStartView()) StartRoutine(LateStartGame());
      break;
    default:
      // A saved game is never continued or dropped silently while the question can be shown: the
      // player picks, and only then does either game begin.
      if (controller->HasSavedGame()) {
        ShowContinueDialog();
      } else {
        StartRoutine(LateStartGame());
      }
      break;
  }
  const platform::Handle<GameView> self(this);
  // Holds until the game starts. LateStartGame may already have been launched above, but it waits
  // for the end of the frame, so its own claim on the back key comes after this one.
  TakeBackKey(platform::Bind(self, &GameView::OnBackButtonClicked));
  ListenToPlayAidKeys();
  InitComponents();
}

void GameView::InitComponents() {
  BasicGameMode* mode = Mode();
  SetActive(ReshuffleButton.Get(), false);
  // Judged by the mode's class, not by ModeType as in OnInitDone. The tutorial hides both back and
  // pause, leaving its overlay's skip as the way out.
  const bool tutorial = dynamic_cast<TutorialGameMode*>(mode) != nullptr;
  SetActive(BackButton.Get(), !tutorial);
  SetActive(PauseButton.Get(), !tutorial);
  if (!mode) return;
  // The stars need the clock as well as the mode, so a mode without a Timer leaves them
  // uninitialised.
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get(); stars && mode->Timer) stars->Init(*mode, *mode->Timer);
  if (UI::DailyMeterComponent* daily = DailyMeterComponent.Get()) daily->Init(*mode);
  if (UI::SpeedBonusMeterComponent* meter = SpeedBonusMeterComponent.Get()) meter->Init(*mode);
  if (UI::TutorialComponent* overlay = TutorialComponent.Get()) overlay->Init(mode, this);
  if (UI::LevelPassedProgress* progress = LevelPassedProgress.Get()) progress->Init(*mode);
  if (RotationArrowComponent* left = LeftArrow.Get()) left->Init(mode, true);
  if (RotationArrowComponent* right = RightArrow.Get()) right->Init(mode, false);
}

platform::Routine GameView::LateStartGame() {
  // Lets the rest of OnInitDone finish first: InitComponents has then set up the meters and arrows
  // before StartGame raises its events.
  co_await platform::EndOfFrame{};
  // Fetched after the wait, because the controller may have gone during it.
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) co_return;
  controller->StartGame();
  const platform::Handle<GameView> self(this);
  // In the tutorial the back key goes to the overlay's skip. Without an overlay it keeps its
  // earlier handler, and the pause dialog is not offered in either case.
  if (BasicGameMode* mode = Mode(); mode && mode->ModeType() == GameModeType::Tutorial) {
    if (TutorialComponent) {
      const platform::Handle<UI::TutorialComponent> overlay = TutorialComponent;
      TakeBackKey(platform::Bind(overlay, &UI::TutorialComponent::OnSkipClick));
    }
    co_return;
  }
  TakeBackKey(platform::Bind(self, &GameView::OnPauseButtonClicked));
}

void GameView::ShowContinueDialog() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) {
    // Without the question the saved game is what the player would most likely want.
    if (Mosaro::GameController* controller = GameController.Get()) controller->ContinueGame();
    return;
  }
  // Only the two answers start a game, so a question closed with Esc would leave the board with
  // none.
  dialog->IgnoreEsc = true;
  dialog->Init(Localization::Localized("ContinueDialog.Title"), Localization::Localized("ContinueDialog.Desc"),
               Localization::Localized("ContinueDialog.Continue"), Localization::Localized("ContinueDialog.New"));
  continueDialog_ = dialog;
  const platform::Handle<GameView> self(this);
  // Shared by both buttons: true continues the saved game, false starts a new one. Either way the
  // back key moves from leaving the screen to opening the pause dialog, since a game is now
  // running.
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
    view->TakeBackKey(platform::Bind(self, &GameView::OnPauseButtonClicked));
  };
  // Continuing is the highlighted answer: the easy click keeps the saved game.
  dialog->OnPositiveClickAction.Subscribe([answer] { answer(true); });
  dialog->OnNegativeClickAction.Subscribe([answer] { answer(false); });
}

void GameView::OnGameStarted() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  // The clock shows only when the mode has its info, that info enables the timer and a Timer
  // exists; if one of these is lacking, the display is switched off.
  const BasicGameModeInfo* info = mode->GameInfo.Get();
  if (UI::TimerComponent* timer = TimerComponent.Get()) {
    if (info && info->TimerEnabled && mode->Timer) {
      timer->Enable();
      timer->Init(*mode->Timer);
    } else {
      timer->Disable();
    }
  }
  if (UI::ScoreComponent* score = ScoreComponent.Get()) score->Init(*mode);
  if (PreviewComponent) PreviewComponent->Init(mode);
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get(); stars && stars->Enabled) stars->OnGameStart();
  ListenToGame();
  RefreshUndoButton();
  // Daily challenges leave the flag untouched and make no label, so speed bonuses stay unlabelled
  // there unless SetShowSpeedBonusLabel turned the flag on.
  if (mode->ModeType() != GameModeType::DailyChallenge) {
    ShowSpeedBonusLabel = true;
    // The label is made once and reused when another game starts on this screen.
    if (!_speedBonusLabel) {
      if (platform::SceneObject* label = MakeChild(SpeedBonusLabelTemplate, "the speed-bonus label")) {
        _speedBonusLabel = label->GetComponent<SpeedBonusLable>();
        if (!_speedBonusLabel) platform::log::Warning("The speed-bonus label template makes no SpeedBonusLable");
      }
    }
  }
}

void GameView::OnGameRestarted() {
  if (UI::StarsMeterComponent* stars = StarsMeterComponent.Get()) stars->OnGameRestarted();
  // A restart may bring a new clock or score object; ListenToGame subscribes to those and passes
  // over the ones it already follows.
  ListenToGame();
}

// The game-over, time and speed-bonus handlers follow the mode, clock and score of the game;
// each is subscribed once per object.
void GameView::ListenToGame() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  const platform::Handle<GameView> self(this);
  // Without this check a restart in the same mode would subscribe again, and one result would
  // start two game-over sequences. Clock and score are compared separately below, so a new clock
  // under the same mode is still picked up.
  if (listenedMode_ != mode) {
    listenedMode_ = mode;
    mode->OnGameOverAction.Subscribe([self](const std::shared_ptr<GameOverInfo>& result) {
      if (GameView* view = self.Get()) view->StartRoutine(view->GameOverSequence(result));
    });
  }
  if (mode->Timer && listenedTimer_ != mode->Timer.get()) {
    listenedTimer_ = mode->Timer.get();
    mode->Timer->OnTimeAddedAction.Subscribe(platform::Bind(self, &GameView::OnTimeAdded));
  }
  if (mode->ScoreController && listenedScore_ != mode->ScoreController.get()) {
    listenedScore_ = mode->ScoreController.get();
    mode->ScoreController->OnSpeedBonusTilesInfo.Subscribe(platform::Bind(self, &GameView::OnSpeedBonusTilesInfo));
  }
}

void GameView::OnTimeAdded(float seconds, const std::string& reason) {
  // Affects the label only, not the time given: 0.5 seconds shows nothing, while exactly 1 second
  // is shown.
  if (seconds < kMinShownTimeBonus) return;
  if (UI::TimerComponent* timer = TimerComponent.Get()) timer->ShowBonusTime(seconds, reason);
}

void GameView::OnSpeedBonusTilesInfo(int level, const TilesMatchInfo& match) {
  // Levels count from 2 for the label: a manual match at level 1 shows nothing, one at level 2
  // does. Matches not made by hand are ignored at every level.
  if (!match.ManualMatch || level < 2 || !ShowSpeedBonusLabel) return;
  const Tile* second = match.SecondTile.Get();
  // Without a second tile the label goes to the world origin.
  const glm::vec3 at = second ? second->Object().Position() : glm::vec3(0.0f);
  // Raised even when there is no label object, so listeners do not depend on the template.
  OnSpeedBonusLabelShown.Invoke(level, at);
  if (SpeedBonusLable* label = _speedBonusLabel.Get()) label->Show(level, at);
}

platform::SceneObject* GameView::MakeChild(const TemplateReference& reference, const char* what) {
  const platform::ObjectTemplate* objectTemplate = reference.Get();
  if (!objectTemplate) {
    platform::log::Warning("The game screen has no template for {} ('{}')", what, reference.Path());
    return nullptr;
  }
  // The new object becomes a child of the screen's object; the reference's address stays valid
  // only as long as that object does.
  return &objectTemplate->Instantiate(&Object());
}

void GameView::OnApplicationPause(bool paused) {
  // Coming back to the foreground does nothing. An open advertisement also sends the game to the
  // background, and `adPresented` keeps that from counting as the player leaving.
  if (!paused || adPresented) return;
  Mosaro::GameController* controller = GameController.Get();
  if (!controller || !controller->GameStarted) return;
  // Closing comes first; in the other order the pause dialog would be closed along with the rest.
  UIManager::Instance().CloseAllModalViews();
  OnPauseButtonClicked();
}

void GameView::OnDestroy() {
  BaseView::OnDestroy();
  ReleaseBackKeys();
  ReleasePlayAidKeys();
  if (Mosaro::GameController* controller = GameController.Get()) {
    if (controller->EventsBroadcaster) {
      GameEventsBroadcaster& hub = *controller->EventsBroadcaster;
      // The count is 3 only if OnStart got as far as subscribing; when it found no controller the
      // list is empty and nothing is unsubscribed. A further hub subscription needs this number
      // and the indices changed with it.
      if (hubTokens_.size() == 3) {
        hub.OnInitDone.Unsubscribe(hubTokens_[0]);
        hub.OnGameStarted.Unsubscribe(hubTokens_[1]);
        hub.OnGameRestarted.Unsubscribe(hubTokens_[2]);
      }
    }
  }
  hubTokens_.clear();
  // Let go last, because unsubscribing above still reaches the hub through the controller.
  GameController.Reset();
}

void RegisterGameViewComponents() {
  platform::WidgetComponentRegistry::Register(
      "GameView", [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext& context) {
        auto& view = object.AddComponent<GameView>();
        // Only paths are read here; MakeChild asks the reference for its template when an object
        // is needed, and a missing one is reported then.
        ReadTemplate(entry, "SpeedBonusLabelTemplate", view.SpeedBonusLabelTemplate, context);
        ReadTemplate(entry, "CongratulationTemplate", view.CongratulationTemplate, context);
        ReadTemplate(entry, "TimesUpTemplate", view.TimesUpTemplate, context);
      });
}

}  // namespace Velonti::Mosaro::UI
