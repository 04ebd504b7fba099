/*
 * Builds a notice from its template, fills in its texts and closes it when the button is clicked.
 * OnCreate looks up the parts, so it must run before either Init, and both Init versions skip a
 * part that was not found. The click goes through OnOkClick, which tells the subscribers and then
 * dismisses the dialog.
 */
#include "ui/NotificationDialog.h"

#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

NotificationDialog* NotificationDialog::Create() {
  return CreateFromTemplate<NotificationDialog>(UIManager::Instance().ReferencesHolder().NotificationDialog,
                                                "NotificationDialog");
}

void NotificationDialog::Init(const std::string& title, const std::string& text) {
  if (auto* body = Text.Get()) {
    body->SetText(text);
    platform::RectTransform& rect = body->Rect();
    // Only the lower edge moves; the left offset is written back as it was, so offsets of (20, 90)
    // become (20, 30).
    rect.SetOffsetMin({rect.OffsetMin().x, kBodyBottomWithoutButton});
  }
  if (auto* header = Title.Get()) header->SetText(title);
  if (auto* button = Button.Get()) button->Object().SetActive(false);
}

void NotificationDialog::Init(const std::string& title, const std::string& text, const std::string& buttonText) {
  if (auto* body = Text.Get()) body->SetText(text);
  if (auto* header = Title.Get()) header->SetText(title);
  if (auto* caption = ButtonText.Get()) caption->SetText(buttonText);
}

void NotificationDialog::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& dialog = Object();
  Text = FindDialogPart<platform::TextWidget>(dialog, "Text", "text");
  Title = FindDialogPart<platform::TextWidget>(dialog, "Header", "text", true);
  Button = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/Button", "button");
  if (platform::Button* button = Button.Get()) {
    ButtonText = button->Object().GetComponentInChildren<platform::TextWidget>(true);
    button->onClick.Subscribe([this] { OnOkClick(); });
  }
}

void NotificationDialog::OnOkClick() {
  // Subscribers run before the dismissal starts, so they still find the dialog open.
  OnOkClickAction.Invoke();
  Dismiss(0.0f);
}

}  // namespace Velonti::Mosaro::UI
