// The game screen's play aids: the hint (its button and the H key) and, in the relaxation mode,
// the undo (its button and Ctrl+Z).
#include "board/InputManager.h"
#include "modes/RelaxationGameMode.h"
#include "ui/GameView.h"

namespace Velonti::Mosaro::UI {

void GameView::OnHintRequested() {
  if (BasicGameMode* mode = Mode()) mode->RequestHint();
}

void GameView::OnUndoRequested() {
  if (auto* relaxation = dynamic_cast<RelaxationGameMode*>(Mode())) relaxation->UndoLastMatch();
}

void GameView::RefreshUndoButton() {
  platform::Button* button = UndoButton.Get();
  if (!button) return;
  auto* relaxation = dynamic_cast<RelaxationGameMode*>(Mode());
  button->Object().SetActive(relaxation != nullptr);
  if (!relaxation) return;
  if (undoListened_.Get() != relaxation) {
    undoListened_ = relaxation;
    relaxation->OnUndoChanged.Subscribe(platform::Bind(platform::Handle<GameView>(this), &GameView::RefreshUndoButton));
  }
  button->interactable = relaxation->CanUndo();
}

void GameView::OnUpdate() {
  // The aids take presses only when they can act: dimmed while the board builds, reshuffles or
  // waits under a dialog, and the undo while there is nothing to take back.
  BasicGameMode* mode = Mode();
  if (platform::Button* hint = HintButton.Get()) hint->interactable = mode && mode->CanHint();
  if (platform::Button* undo = UndoButton.Get()) {
    const auto* relaxation = dynamic_cast<const RelaxationGameMode*>(mode);
    undo->interactable = relaxation && relaxation->CanUndo();
  }
}

void GameView::ListenToPlayAidKeys() {
  ReleasePlayAidKeys();
  InputManager* input = InputManager::Instance();
  if (!input) return;
  const platform::Handle<GameView> self(this);
  aidKeysManager_ = input;
  aidKeyTokens_.emplace_back(&InputManager::OnHintKey,
                             input->OnHintKey.Subscribe(platform::Bind(self, &GameView::OnHintRequested)));
  aidKeyTokens_.emplace_back(&InputManager::OnUndoKey,
                             input->OnUndoKey.Subscribe(platform::Bind(self, &GameView::OnUndoRequested)));
}

void GameView::ReleasePlayAidKeys() {
  if (auto* input = dynamic_cast<InputManager*>(aidKeysManager_.Get())) {
    for (const auto& [key, token] : aidKeyTokens_) (input->*key).Unsubscribe(token);
  }
  aidKeyTokens_.clear();
  aidKeysManager_.Reset();
}

}  // namespace Velonti::Mosaro::UI
