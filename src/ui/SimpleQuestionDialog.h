#pragma once
// The two-button question: a title, a body and a positive (left) and a negative (right)
// button. While it is open a running game is paused, and the back key answers it with its
// negative button (the newest open question answers first).
//
//   auto* dialog = SimpleQuestionDialog::Create();
//   dialog->Init(title, text, yes, no);
//   dialog->OnPositiveClickAction.Subscribe([] { ... });
#include <string>

#include "platform/scene/Event.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class SimpleQuestionDialog : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "SimpleQuestionDialog";

  // Child "Text"; the first text inside child "Header".
  platform::Handle<platform::TextWidget> Text;
  platform::Handle<platform::TextWidget> Title;
  // "ButtonsHolder/LeftButton" and the first text inside it.
  platform::Handle<platform::Button> PositiveButton;
  platform::Handle<platform::TextWidget> PositiveButtonText;
  // "ButtonsHolder/RightButton" and the first text inside it.
  platform::Handle<platform::Button> NegativeButton;
  platform::Handle<platform::TextWidget> NegativeButtonText;

  platform::Event<> OnPositiveClickAction;
  platform::Event<> OnNegativeClickAction;
  // Set before the dialog starts: the back key does not answer it.
  bool IgnoreEsc = false;

  // From UIReferencesHolder's QuestionDialog, under the root canvas; none (logged) when the
  // template is missing.
  static SimpleQuestionDialog* Create();

  // The texts are shown as given (callers pass localized ones).
  void Init(const std::string& title, const std::string& text, const std::string& positiveButtonText,
            const std::string& negativeButtonText);

  // Takes the child references and listens to the buttons.
  void OnCreate() override;
  // The blocking layer, then a running game pauses, then the back key is taken unless IgnoreEsc.
  void OnStart() override;
  // Unregisters and drops the blocking layer, then resumes the game it paused.
  void OnDestroy() override;

  // What the buttons do: the handlers, then Dismiss(0).
  void OnPositiveClick();
  void OnNegativeClick();

 private:
  bool pausedGame_ = false;
};

}  // namespace Velonti::Mosaro::UI
