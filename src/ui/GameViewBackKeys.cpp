// The game screen's ways out and pauses: the back button and the back key ask whether to
// leave (by mode), the pause dialog with its exit and restart requests, the restart warning, and
// the back keys the screen takes from the input manager while a game runs.
#include "ui/GameView.h"

#include "board/BaseInputManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DailyChallengeStart.h"
#include "ui/PauseDialog.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::UI {

// The mode's type is read once, when the question opens, and it decides both the wording and where
// Yes leads. Origin and DailyChallenge get the "QuitGame" title with the restart warning; other
// modes get "SuspendGame" with a plain confirmation. Without a mode nothing opens.
void GameView::OnBackButtonClicked() {
  BasicGameMode* mode = Mode();
  if (!mode) return;
  const GameModeType type = mode->ModeType();
  const bool warning = type == GameModeType::Origin || type == GameModeType::DailyChallenge;
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(Localization::Localized(warning ? "QuitGame" : "SuspendGame"),
               Localization::Localized(warning ? "Restart_Game_Warning.Text" : "confirm"), Localization::Localized("Yes"), Localization::Localized("No"));
  // The dialog's answers hold a handle, not the raw pointer, so an answer that comes after the
  // screen is gone finds null and does nothing.
  const platform::Handle<GameView> self(this);
  dialog->OnPositiveClickAction.Subscribe([self, type] {
    GameView* view = self.Get();
    if (!view) return;
    TransitionInfoPtr record;
    switch (type) {
      case GameModeType::Origin: record = OriginTransitionInfo::LevelsMode(); break;
      // The coins the challenge earned go along to the main menu.
      case GameModeType::DailyChallenge: record = TakeDailyMenuRecord(); break;
      case GameModeType::Tutorial: record = MainMenuTransitionInfo::TutorialPickerPoint(); break;
      default: record = MainMenuTransitionInfo::ModePickerPoint(); break;
    }
    view->ExitToMainMenu(record);
  });
  // No hands the game back to the controller, also when the question was reached through the pause
  // dialog's exit request.
  dialog->OnNegativeClickAction.Subscribe([self] {
    GameView* view = self.Get();
    if (Mosaro::GameController* controller = view ? view->GameController.Get() : nullptr) controller->ResumeGame(true);
  });
}

void GameView::OnPauseButtonClicked() {
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->MenuButtonClick();
  PauseDialog* dialog = PauseDialog::Create();
  if (!dialog) return;
  const platform::Handle<GameView> self(this);
  dialog->OnExitRequest.Subscribe(platform::Bind(self, &GameView::OnBackButtonClicked));
  dialog->OnRestartRequest.Subscribe(platform::Bind(self, &GameView::ShowRestartWarning));
}

// Yes runs PlayAgain, which may put the time-in-a-bottle offer before the restart; No resumes the
// running game.
void GameView::ShowRestartWarning() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(Localization::Localized("QuitGame"), Localization::Localized("Restart_Game_Warning.Text"), Localization::Localized("Yes"),
               Localization::Localized("No"));
  const platform::Handle<GameView> self(this);
  dialog->OnPositiveClickAction.Subscribe(platform::Bind(self, &GameView::PlayAgain));
  dialog->OnNegativeClickAction.Subscribe([self] {
    GameView* view = self.Get();
    if (Mosaro::GameController* controller = view ? view->GameController.Get() : nullptr) controller->ResumeGame(true);
  });
}

void GameView::TakeBackKey(std::function<void()> handler) {
  BaseInputManager* input = BaseInputManager::Current.Get();
  if (!input) return;
  // The stored tokens belong to one input manager. When another has become current, the list
  // starts afresh, so ReleaseBackKeys never hands a manager tokens that it did not issue.
  if (backKeyManager_.Get() != input) {
    backKeyTokens_.clear();
    backKeyManager_ = input;
  }
  // Handlers add up: each call makes one more subscription, and all of them last until
  // ReleaseBackKeys.
  backKeyTokens_.push_back(input->OnEscCliced.Subscribe(std::move(handler)));
}

// Unsubscribes from the manager that issued the tokens, which need not be the current one. If that
// manager is gone, the tokens are simply dropped, and a second call finds nothing to do.
void GameView::ReleaseBackKeys() {
  if (BaseInputManager* input = backKeyManager_.Get()) {
    for (const platform::EventToken& token : backKeyTokens_) input->OnEscCliced.Unsubscribe(token);
  }
  backKeyTokens_.clear();
  backKeyManager_.Reset();
}

}  // namespace Velonti::Mosaro::UI
