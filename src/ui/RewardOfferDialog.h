#pragma once
// What the two rewarded-video offers share: a message, a watch button that asks the ads facade
// for a rewarded video, a decline button, and the outcome reported once when the offer closes.
//
//   auto* offer = TimeInBottleDialogView::Create();
//   offer->OnAdsWindowOpen.Subscribe([] { /* mute */ });
//   offer->OnWindowClose.Subscribe([](bool granted) { /* unmute, pass on */ });
//
// The layout names its buttons: "ButtonsHolder/WatchButton" runs ShowRewardedVideo,
// "ButtonsHolder/CancelButton" (and the back key) runs CancelClick; "MessageText" is the
// localized message.
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "services/Localization/TextLocalizedUI.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro {
class AdsManager;
}  // namespace Velonti::Mosaro

namespace Velonti::Mosaro::UI {

class RewardOfferDialog : public BaseModalView {
 public:
  // Child "MessageText" (may be missing: logged, the dialog still works).
  platform::Handle<Localization::TextLocalizedUI> MessageText;
  // Raised once when the offer closes: whether the reward was granted.
  platform::Event<bool> OnWindowClose;
  // Raised just before a rewarded video is shown.
  platform::Event<> OnAdsWindowOpen;

  // Takes the message and listens to the buttons.
  void OnCreate() override;
  // Reports the proposal, then the blocking layer, then takes the back key.
  void OnStart() override;
  // Also drops the wait for a video.
  void OnDestroy() override;

  // Reports the acceptance, waits for the video's end, raises OnAdsWindowOpen and asks for a
  // rewarded video. When none is ready the dialog stays open (and can still be declined).
  void ShowRewardedVideo();
  // Reports the refusal; OnWindowClose(false); Dismiss(0).
  void CancelClick();
  // OnWindowClose(giveReward); Dismiss(0).
  void CloseDialog(bool giveReward);

 private:
  void OnVideoFinished(bool rewarded);
  void StopWaitingForVideo();

  platform::Handle<AdsManager> ads_;
  platform::EventToken videoToken_;
  bool closed_ = false;
};

}  // namespace Velonti::Mosaro::UI
