#pragma once
// The offer of extra time for a rewarded video when the clock runs out. Made from the template
// TimeInBottleDialogView of the references holder.
//
//   auto* offer = TimeInBottleDialogView::Create();
//   offer->MessageText->LocalizationKey(key);   // or through SetTimeParameter first
//   offer->SetTimeParameter(mode.TimeInBottle);
#include "ui/RewardOfferDialog.h"

namespace Velonti::Mosaro::UI {

class TimeInBottleDialogView : public RewardOfferDialog {
 public:
  static constexpr const char* kTypeName = "TimeInBottleDialogView";

  // Under the root canvas; none (logged) when the template is missing.
  static TimeInBottleDialogView* Create();

  // When MessageText exists: its format parameters become the one value `seconds`, and the
  // message is shown again with it.
  void SetTimeParameter(float seconds);
};

}  // namespace Velonti::Mosaro::UI
