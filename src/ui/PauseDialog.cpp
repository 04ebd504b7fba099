/*
 * Pauses the running game while the player picks what to do next. OnCreate wires the buttons by
 * child name, and OnStart pauses the game and claims the back key, which shares its handler with
 * the resume button. Restart and exit are not carried out here: the dialog raises an event and
 * leaves the work to its subscribers.
 */
#include "ui/PauseDialog.h"

#include "modes/GameController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/Selectable.h"
#include "ui/DialogChildren.h"
#include "ui/SettingsDialog.h"
#include "ui/StoreLinks.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

PauseDialog* PauseDialog::Create() {
  return CreateFromTemplate<PauseDialog>(UIManager::Instance().ReferencesHolder().PauseDialogView, "PauseDialogView");
}

void PauseDialog::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& dialog = Object();
  platform::SceneObject* holder = dialog.FindChild("ButtonsHolder");
  if (!holder) {
    platform::log::Error("Dialog '{}' has no 'ButtonsHolder'; its buttons do nothing", dialog.Name());
    return;
  }
  ButtonsHolderTransform = &platform::RectTransform::Of(*holder);
  // Pairs each child name with its handler, so a new button needs just one more row here and a
  // child of that name under the holder.
  const std::pair<const char*, void (PauseDialog::*)()> buttons[] = {
      {"ResumeButton", &PauseDialog::OnResumeClick},       {"RestartButton", &PauseDialog::OnRestartClick},
      {"SettingsButton", &PauseDialog::OnSettingsClick},   {"MoreGamesButton", &PauseDialog::OnMoreGamesClick},
      {"ExitButton", &PauseDialog::OnExitClick},
  };
  for (const auto& [name, action] : buttons) {
    // A button that is not found is skipped, and the others still get their handlers.
    if (auto* button = FindDialogPart<platform::Button>(*holder, name, "button")) {
      // The member pointer is copied into the handler, because the table is local and gone by the
      // time of a click.
      button->onClick.Subscribe([this, action = action] { (this->*action)(); });
    }
  }
}

void PauseDialog::OnStart() {
  BaseModalView::OnStart();
  // There may be no game controller, in which case the dialog still opens and only the pausing is
  // skipped.
  if (GameController* game = GameController::Instance.Get()) game->PauseGame(true);
  TakeBackKey([this] { OnResumeClick(); });
}

void PauseDialog::OnResumeClick() {
  Dismiss(0.0f);
  if (GameController* game = GameController::Instance.Get()) game->ResumeGame(true);
}

void PauseDialog::OnRestartClick() {
  // Raised before the dismissal, so subscribers run while the dialog is still up.
  OnRestartRequest.Invoke();
  Dismiss(0.0f);
}

void PauseDialog::OnSettingsClick() {
  Dismiss(0.0f);
  SettingsDialog::Create();
}

void PauseDialog::OnMoreGamesClick() { platform::DeviceInfo::Current().OpenURL(StoreLinks::Instance().MoreGamesURL()); }

void PauseDialog::OnExitClick() {
  OnExitRequest.Invoke();
  Dismiss(0.0f);
}

}  // namespace Velonti::Mosaro::UI
