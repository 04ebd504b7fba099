/*
 * Fills the text on its own object with a localized caption at start, or does nothing when there
 * is none.
 */
#include "ui/TimesUpLabel.h"

#include "platform/scene/SceneObject.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

void TimesUpLabel::OnCreate() { _titleText = Object().GetComponent<platform::TextWidget>(); }

void TimesUpLabel::OnStart() {
  if (_titleText) _titleText->SetText(HudLocalized("TimesUpExclamation"));
}

}  // namespace Velonti::Mosaro::UI
