#pragma once
// The request to rate the game, shown after a daily challenge until the player has answered it
// once ("RateUsFlag": 1 when they chose to rate, 0 otherwise). Rating opens the game's page in
// the store of the platform (on the desktop the game's page, a setting of StoreLinks). The owner keeps the object until OnClose (dropping it earlier only
// stops listening; the question stays open).
//
//   if (RateMeDialog::IsNeedToShow()) {
//     rateMe = std::make_unique<RateMeDialog>();
//     rateMe->OnClose.Subscribe([this] { ... });
//   }
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::UI {

class RateMeDialog {
 public:
  static constexpr const char* kRateUsKey = "RateUsFlag";

  // Raised once the request was answered.
  platform::Event<> OnClose;

  // Shows the question at once (nothing, logged, when its template is missing).
  RateMeDialog();
  ~RateMeDialog();
  RateMeDialog(const RateMeDialog&) = delete;
  RateMeDialog& operator=(const RateMeDialog&) = delete;

  // The request has not been answered yet.
  static bool IsNeedToShow();

  SimpleQuestionDialog* Dialog() const { return dialog_.Get(); }

 private:
  void OnRate();
  void OnDecline();
  void Answered(int flag);
  void Unsubscribe();

  platform::Handle<SimpleQuestionDialog> dialog_;
  platform::EventToken positiveToken_;
  platform::EventToken negativeToken_;
};

}  // namespace Velonti::Mosaro::UI
