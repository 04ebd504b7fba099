/*
 * Makes the offer from the references holder's template and leaves its buttons, video wait and
 * outcome to RewardOfferDialog.
 */
#include "ui/RewardForAdDialogView.h"

#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

RewardForAdDialogView* RewardForAdDialogView::Create() {
  return CreateFromTemplate<RewardForAdDialogView>(UIManager::Instance().ReferencesHolder().RewardForAdDialog,
                                                   "RewardForAdDialog");
}

}  // namespace Velonti::Mosaro::UI
