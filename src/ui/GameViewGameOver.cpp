// The game screen's end of a game: the win or time-up sequence after a result, the game-over
// view with its play-again and exit buttons, and a new game or the way out of the scene.
#include "ui/GameView.h"

#include "modes/CommonAudioClips.h"
#include "modes/GameModesAudioClips.h"
#include "progress/ProgressController.h"
#include "services/Analytics/AnalyticsController.h"
#include "challenges/DailyGameOverInfo.h"
#include "ui/DailyGameStartView.h"
#include "ui/GameOverView.h"
#include "ui/PushPermissionQuestion.h"
#include "ui/RateMeDialog.h"
#include "ui/TimeInBottleDialogView.h"

namespace Velonti::Mosaro::UI {

void GameView::PlayCommon(ClipReference CommonAudioClips::*clip) {
  BasicGameMode* mode = Mode();
  platform::AudioSource* source = AudioSource.Get();
  if (!mode || !source) return;
  const GameModesAudioClips* clips = mode->AudioClips.Get();
  const CommonAudioClips* common = clips ? clips->Common.Get() : nullptr;
  if (!common) return;
  if (platform::AudioClipPtr played = (common->*clip).Get()) source->PlayOneShot(played);
}

platform::Routine GameView::GameOverSequence(std::shared_ptr<GameOverInfo> result) {
  co_await platform::WaitSeconds{kGameOverDelay};
  BasicGameMode* mode = Mode();
  if (!mode) co_return;
  if (result && result->IsSuccess) {
    PlayCommon(&CommonAudioClips::GameWinMusic);
    MakeChild(CongratulationTemplate, "the win label");
    PlayCommon(&CommonAudioClips::GameWinFireworks);
    co_await platform::WaitSeconds{kWinSequenceSeconds};
  } else if (const BasicGameModeInfo* info = mode->GameInfo.Get(); info && info->TimerEnabled) {
    platform::ObjectHandle label = MakeChild(TimesUpTemplate, "the time-up label");
    co_await platform::WaitSeconds{kTimesUpSeconds};
    if (platform::SceneObject* shown = label.Get()) shown->Graph().Destroy(*shown);
  }
  // After a daily challenge the rating request comes first while it was never answered.
  if (result && dynamic_cast<const DailyGameOverInfo*>(result.get()) && RateMeDialog::IsNeedToShow()) {
    rateMe_ = std::make_shared<RateMeDialog>();
    if (rateMe_->Dialog()) {
      const platform::Handle<GameView> self(this);
      rateMe_->OnClose.Subscribe([self, result] {
        GameView* view = self.Get();
        if (!view) return;
        // The answered request has let go of its dialog; it is dropped with the next one.
        view->ShowGameOverView(result);
      });
      co_return;
    }
    rateMe_.reset();
  }
  ShowGameOverView(result);
}

SimpleQuestionDialog* GameView::RatingQuestion() const { return rateMe_ ? rateMe_->Dialog() : nullptr; }

bool GameView::ShowDailyStartView() {
  BasicGameMode* mode = Mode();
  const auto* info = mode ? dynamic_cast<const DailyGameModeInfo*>(mode->GameInfo.Get()) : nullptr;
  DailyGameStartView* start = info ? DailyGameStartView::Create(*info) : nullptr;
  if (!start) return false;
  const platform::Handle<GameView> self(this);
  start->OnPlayClick.Subscribe([self] {
    if (GameView* view = self.Get()) view->StartRoutine(view->LateStartGame());
  });
  start->OnCancelClick.Subscribe(platform::Bind(self, &GameView::ExitToMainMenu));
  return true;
}

void GameView::ShowGameOverView(const std::shared_ptr<GameOverInfo>& result) {
  if (!result) return;
  OnGameOverViewShown.Invoke(result);
  GameOverView* view = GameOverView::Create(*result);
  if (view) {
    const platform::Handle<GameView> self(this);
    view->OnRestartAction.Subscribe(platform::Bind(self, &GameView::PlayAgain));
    view->OnExitAction.Subscribe(platform::Bind(self, &GameView::ExitToMainMenu));
  }
  PlayCommon(&CommonAudioClips::GameOverScreen);
  // After the player's first finished game: may the game tell them of new daily challenges?
  if (PushPermissionQuestion::IsDue()) StartRoutine(PushPermissionQuestion::ShowWhenFree());
}

void GameView::PlayAgain() {
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->PlayAgainButtonClick();
  Mosaro::GameController* controller = GameController.Get();
  if (!controller) return;
  const BasicGameModeInfo* info = controller->GameModeInfo.Get();
  if (info && info->TimeInABottleEnabled) {
    controller->GameStarted = false;
    if (controller->GameMode) controller->GameMode->ResetGame();
    const platform::Handle<Mosaro::GameController> game(controller);
    ShowTimeInABottleDialog([game](bool) {
      if (Mosaro::GameController* live = game.Get()) live->RestartGame();
    });
    // Before a new game the offer is a head start, not a rescue from a time-up.
    if (auto* dialog = Object().Graph().FindObjectOfType<TimeInBottleDialogView>(); dialog && dialog->MessageText) {
      dialog->MessageText->LocalizationKey(kPlayAgainOfferMessage);
      dialog->SetTimeParameter(info->TimeInBottle);
    }
    return;
  }
  controller->RestartGame();
}

void GameView::ExitToMainMenu(const TransitionInfoPtr& record) {
  if (Mosaro::GameController* controller = GameController.Get()) controller->ExitGame();
  ProgressController& progress = Mosaro::GameController::Progress();
  progress.LastPlayed = nullptr;
  progress.Save();
  if (LeaveScene) LeaveScene(record);
}

}  // namespace Velonti::Mosaro::UI
