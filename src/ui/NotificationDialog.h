#pragma once
// The one-button notice: a title, a body and an OK button; or, made with the two-text Init, no
// button at all (a notice its owner closes). It neither pauses the game nor answers the back key.
#include <string>

#include "platform/scene/Event.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class NotificationDialog : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "NotificationDialog";
  // Where the body ends above the dialog's bottom when there is no button.
  static constexpr float kBodyBottomWithoutButton = 30.0f;

  // Child "Text"; the first text inside child "Header".
  platform::Handle<platform::TextWidget> Text;
  platform::Handle<platform::TextWidget> Title;
  // "ButtonsHolder/Button" and the first text inside it.
  platform::Handle<platform::Button> Button;
  platform::Handle<platform::TextWidget> ButtonText;

  platform::Event<> OnOkClickAction;

  // From UIReferencesHolder's NotificationDialog, under the root canvas; none (logged) when the
  // template is missing.
  static NotificationDialog* Create();

  // Body and title; the button is hidden and the body reaches down to 30 units above the bottom.
  void Init(const std::string& title, const std::string& text);
  // Body, title and the button's caption.
  void Init(const std::string& title, const std::string& text, const std::string& buttonText);

  void OnCreate() override;
  // The handlers, then Dismiss(0).
  void OnOkClick();
};

}  // namespace Velonti::Mosaro::UI
