#include "ui/TimeInBottleDialogView.h"

#include <fmt/format.h>

#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

TimeInBottleDialogView* TimeInBottleDialogView::Create() {
  return CreateFromTemplate<TimeInBottleDialogView>(UIManager::Instance().ReferencesHolder().TimeInBottleDialogView,
                                                    "TimeInBottleDialogView");
}

void TimeInBottleDialogView::SetTimeParameter(float seconds) {
  Localization::TextLocalizedUI* message = MessageText.Get();
  if (!message) return;
  // Whole seconds show without a fraction ("15", not "15.0").
  message->FormatParameters = {fmt::format("{}", seconds)};
  // Writing the key again shows the message with the new value.
  message->LocalizationKey(message->LocalizationKey());
}

}  // namespace Velonti::Mosaro::UI
