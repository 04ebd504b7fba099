#pragma once
// The offer of a reward (the relaxation mode's special tiles) for a rewarded video. Made from
// the template RewardForAdDialog of the references holder.
//
//   auto* offer = RewardForAdDialogView::Create();
//   offer->OnWindowClose.Subscribe([](bool granted) { ... });
#include "ui/RewardOfferDialog.h"

namespace Velonti::Mosaro::UI {

class RewardForAdDialogView : public RewardOfferDialog {
 public:
  static constexpr const char* kTypeName = "RewardForAdDialogView";

  // Under the root canvas; none (logged) when the template is missing.
  static RewardForAdDialogView* Create();
};

}  // namespace Velonti::Mosaro::UI
