#pragma once
// The pause dialog of the game screen: resume, restart, settings, more games and exit. While it
// is open the game is paused by the player; the back key resumes.
//
//   auto* pause = PauseDialog::Create();
//   pause->OnExitRequest.Subscribe([] { /* ask, then leave */ });
//   pause->OnRestartRequest.Subscribe([] { /* ask, then restart */ });
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class PauseDialog : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "PauseDialog";

  // Child "ButtonsHolder" (its buttons "ResumeButton", "RestartButton", "SettingsButton",
  // "MoreGamesButton", "ExitButton").
  platform::Handle<platform::RectTransform> ButtonsHolderTransform;
  // The player asked to leave or to restart; the dialog is dismissed right after.
  platform::Event<> OnExitRequest;
  platform::Event<> OnRestartRequest;

  // From UIReferencesHolder's PauseDialogView under the root canvas; none (logged) when the
  // template is missing.
  static PauseDialog* Create();

  // Listens to the buttons.
  void OnCreate() override;
  // The blocking layer, pauses the game by the player, takes the back key (resume).
  void OnStart() override;

  // What the buttons do.
  void OnResumeClick();    // dismiss, then ResumeGame(true)
  void OnRestartClick();   // OnRestartRequest, then dismiss
  void OnSettingsClick();  // dismiss, then open the settings dialog
  void OnMoreGamesClick(); // opens the developer's store page; the dialog stays
  void OnExitClick();      // OnExitRequest, then dismiss
};

}  // namespace Velonti::Mosaro::UI
