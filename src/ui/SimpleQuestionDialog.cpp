/*
 * Asks a question with two buttons and pauses the game for as long as the dialog exists. OnCreate
 * finds the widgets that Init fills with text, and OnStart pauses the game and may route the back
 * key to the negative answer. Either answer first runs the caller's handlers and then dismisses
 * the dialog, and OnDestroy resumes the game.
 */
#include "ui/SimpleQuestionDialog.h"

#include "modes/GameController.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

SimpleQuestionDialog* SimpleQuestionDialog::Create() {
  return CreateFromTemplate<SimpleQuestionDialog>(UIManager::Instance().ReferencesHolder().QuestionDialog,
                                                  "QuestionDialog");
}

// Needs the handles found by OnCreate; a text whose widget was not found is skipped.
void SimpleQuestionDialog::Init(const std::string& title, const std::string& text,
                                const std::string& positiveButtonText, const std::string& negativeButtonText) {
  if (auto* body = Text.Get()) body->SetText(text);
  if (auto* header = Title.Get()) header->SetText(title);
  if (auto* caption = PositiveButtonText.Get()) caption->SetText(positiveButtonText);
  if (auto* caption = NegativeButtonText.Get()) caption->SetText(negativeButtonText);
}

void SimpleQuestionDialog::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& dialog = Object();
  Text = FindDialogPart<platform::TextWidget>(dialog, "Text", "text");
  Title = FindDialogPart<platform::TextWidget>(dialog, "Header", "text", true);
  PositiveButton = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/LeftButton", "button");
  NegativeButton = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/RightButton", "button");
  if (platform::Button* positive = PositiveButton.Get()) {
    PositiveButtonText = positive->Object().GetComponentInChildren<platform::TextWidget>(true);
    positive->onClick.Subscribe([this] { OnPositiveClick(); });
  }
  if (platform::Button* negative = NegativeButton.Get()) {
    NegativeButtonText = negative->Object().GetComponentInChildren<platform::TextWidget>(true);
    negative->onClick.Subscribe([this] { OnNegativeClick(); });
  }
}

void SimpleQuestionDialog::OnStart() {
  BaseModalView::OnStart();
  if (GameController* game = GameController::Instance.Get()) {
    game->PauseGame(false);
    // Remembered only when a controller was there to pause, so OnDestroy never resumes a game this
    // dialog did not pause.
    pausedGame_ = true;
  }
  // IgnoreEsc is read only here; changing it later has no effect.
  if (!IgnoreEsc) TakeBackKey([this] { OnNegativeClick(); });
}

void SimpleQuestionDialog::OnDestroy() {
  BaseModalView::OnDestroy();
  if (pausedGame_) {
    pausedGame_ = false;
    // A game going away with its scene is not resumed: its listeners are going too.
    GameController* game = GameController::Instance.Get();
    if (game && !game->IsBeingDestroyed() && !game->Object().IsBeingDestroyed()) game->ResumeGame(false);
  }
}

void SimpleQuestionDialog::OnPositiveClick() {
  // The handlers run while the dialog is still open, and it is used again right after them, so a
  // handler must not delete it on the spot.
  OnPositiveClickAction.Invoke();
  Dismiss(0.0f);
}

// Reached by the right button and, unless IgnoreEsc was set, by the back key, so handlers cannot
// tell the two apart.
void SimpleQuestionDialog::OnNegativeClick() {
  OnNegativeClickAction.Invoke();
  Dismiss(0.0f);
}

}  // namespace Velonti::Mosaro::UI
