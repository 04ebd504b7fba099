/*
 * Puts the push permission question to the player and hands the answer to the push controller.
 * ShowWhenFree waits for other questions, checks IsDue and calls Show, which keeps its dialog in
 * one static handle. Open reads that handle, so a second Show returns the open dialog instead of
 * making another.
 */
#include "ui/PushPermissionQuestion.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Push/PushNotificationsController.h"

namespace Velonti::Mosaro::UI {
namespace {

// The one question of this kind that is open.
platform::Handle<SimpleQuestionDialog>& OpenPushQuestion() {
  static platform::Handle<SimpleQuestionDialog> open;
  return open;
}

// It uses no dialog or other object of this class, so the click callbacks need no captures.
void AnswerPush(bool yes) { PushNotificationsController::Instance().AnswerPermissionQuestion(yes); }

}  // namespace

bool PushPermissionQuestion::IsDue() { return PushNotificationsController::ShouldAskPermission(platform::Engine::Current().Prefs()); }

SimpleQuestionDialog* PushPermissionQuestion::Open() { return OpenPushQuestion().Get(); }

bool PushPermissionQuestion::AnyQuestionOpen() {
  // The search goes by type, so questions of other kinds count too, such as the rating request.
  for (SimpleQuestionDialog* dialog : platform::Engine::Current().World().FindObjectsOfType<SimpleQuestionDialog>()) {
    // A dialog on its way out no longer counts, or ShowWhenFree would wait for it needlessly.
    if (!dialog->Object().IsBeingDestroyed()) return true;
  }
  return false;
}

SimpleQuestionDialog* PushPermissionQuestion::Show() {
  if (SimpleQuestionDialog* open = Open()) return open;
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return nullptr;
  dialog->Init(::Localization::Localized(PushNotificationsController::kQuestionTitleKey),
               ::Localization::Localized(PushNotificationsController::kQuestionKey), ::Localization::Localized("Yes"),
               ::Localization::Localized("No"));
  dialog->OnPositiveClickAction.Subscribe([] { AnswerPush(true); });
  dialog->OnNegativeClickAction.Subscribe([] { AnswerPush(false); });
  // Stored only once the dialog exists, so after a failed creation a later call can try again.
  OpenPushQuestion() = dialog;
  return dialog;
}

platform::Routine PushPermissionQuestion::ShowWhenFree() {
  co_await platform::WaitUntil{[] { return !AnyQuestionOpen(); }};
  if (IsDue()) Show();
}

}  // namespace Velonti::Mosaro::UI
