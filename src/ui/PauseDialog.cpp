/*
 * Connects the pause dialog's buttons to their handlers and ties the game's pause to the dialog's
 * opening. OnCreate finds the buttons and adjusts the layout, and OnStart pauses the game and
 * takes the back key. Of the handlers, only OnResumeClick resumes the game itself; restart and
 * exit leave the decision to the subscribers of their events.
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
  const std::pair<const char*, void (PauseDialog::*)()> buttons[] = {
      {"ResumeButton", &PauseDialog::OnResumeClick},       {"RestartButton", &PauseDialog::OnRestartClick},
      {"SettingsButton", &PauseDialog::OnSettingsClick},   {"MoreGamesButton", &PauseDialog::OnMoreGamesClick},
      {"ExitButton", &PauseDialog::OnExitClick},
  };
  // Each name is paired with its handler, so a new button needs one more row in the table. A
  // button that is not found is skipped and the others still work.
  for (const auto& [name, action] : buttons) {
    if (auto* button = FindDialogPart<platform::Button>(*holder, name, "button")) {
      // The pointer is copied into the callback because the table is local to OnCreate and gone by
      // the time of a click.
      button->onClick.Subscribe([this, action = action] { (this->*action)(); });
    }
  }
  // Where there is no page of more games to open (the desktop without a project page) the
  // button is not shown.
  if (StoreLinks::Instance().MoreGamesURL(platform::DeviceInfo::Current().Platform()).empty()) {
    platform::SceneObject* more = holder->FindChild("MoreGamesButton");
    platform::SceneObject* exit = holder->FindChild("ExitButton");
    // A button that the layout already hides leaves no gap to close, so position and height stay
    // as they are.
    if (more && more->ActiveSelf()) {
      more->SetActive(false);
      // The buttons below close up, and the panel is one button lower.
      if (exit) {
        platform::RectTransform& exitRect = platform::RectTransform::Of(*exit);
        // The step is negative when exit lies lower. With the hidden button at -100 and exit at
        // -200 it is -100: exit moves up to -100 and the panel loses 100 of its height.
        const float step = exitRect.anchoredPosition.y - platform::RectTransform::Of(*more).anchoredPosition.y;
        exitRect.anchoredPosition.y -= step;
        if (Transform) Transform->sizeDelta.y += step;
      }
    }
  }
}

void PauseDialog::OnStart() {
  BaseModalView::OnStart();
  // Without a game controller the dialog still opens and just pauses nothing.
  if (GameController* game = GameController::Instance.Get()) game->PauseGame(true);
  TakeBackKey([this] { OnResumeClick(); });
}

void PauseDialog::OnResumeClick() {
  Dismiss(0.0f);
  if (GameController* game = GameController::Instance.Get()) game->ResumeGame(true);
}

void PauseDialog::OnRestartClick() {
  // The event goes out first, so its subscribers run before the dialog is dismissed.
  OnRestartRequest.Invoke();
  Dismiss(0.0f);
}

void PauseDialog::OnSettingsClick() {
  // ResumeGame is not called here, so this handler leaves the game paused while the settings open.
  Dismiss(0.0f);
  SettingsDialog::Create();
}

void PauseDialog::OnMoreGamesClick() {
  platform::DeviceInfo& device = platform::DeviceInfo::Current();
  // The address is asked for again at the click, and an empty one opens nothing.
  const std::string url = StoreLinks::Instance().MoreGamesURL(device.Platform());
  if (!url.empty()) device.OpenURL(url);
}

void PauseDialog::OnExitClick() {
  OnExitRequest.Invoke();
  Dismiss(0.0f);
}

}  // namespace Velonti::Mosaro::UI
