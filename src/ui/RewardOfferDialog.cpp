/*
 * Runs an offer from its proposal to a single outcome. Watching subscribes to the ads facade and
 * asks for a video, whose end reaches OnVideoFinished; declining goes through CancelClick. Both
 * paths end in CloseDialog, where closed_ lets the first outcome through and turns later ones
 * away. ads_ and videoToken_ belong together: they are set and cleared as a pair.
 */
#include "ui/RewardOfferDialog.h"

#include "platform/widgets/Selectable.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {

void RewardOfferDialog::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& dialog = Object();
  MessageText = FindDialogPart<Localization::TextLocalizedUI>(dialog, "MessageText", "localized text");
  if (auto* watch = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/WatchButton", "button")) {
    watch->onClick.Subscribe([this] { ShowRewardedVideo(); });
  }
  if (auto* cancel = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/CancelButton", "button")) {
    cancel->onClick.Subscribe([this] { CancelClick(); });
  }
}

void RewardOfferDialog::OnStart() {
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->RewardProposed();
  BaseModalView::OnStart();
  TakeBackKey([this] { CancelClick(); });
}

void RewardOfferDialog::OnDestroy() {
  StopWaitingForVideo();
  BaseModalView::OnDestroy();
}

void RewardOfferDialog::ShowRewardedVideo() {
  if (closed_) return;
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->RewardAccepted();
  AdsManager& ads = AdsManager::Instance();
  // A second press while the first request is pending waits for the same video.
  if (ads_.Get() != &ads) {
    StopWaitingForVideo();
    ads_ = &ads;
    videoToken_ = ads.OnRewardedAdsFinished.Subscribe([this](bool rewarded) { OnVideoFinished(rewarded); });
  }
  // The wait is already in place here, so a video that ends during ShowRewardedAd is still heard.
  OnAdsWindowOpen.Invoke();
  ads.ShowRewardedAd();
}

void RewardOfferDialog::CancelClick() {
  if (closed_) return;
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->RewardRejected();
  CloseDialog(false);
}

void RewardOfferDialog::CloseDialog(bool giveReward) {
  if (closed_) return;
  // Set before OnWindowClose is raised, so a listener that calls back into CloseDialog or
  // CancelClick returns at once instead of reporting a second outcome.
  closed_ = true;
  StopWaitingForVideo();
  OnWindowClose.Invoke(giveReward);
  Dismiss(0.0f);
}

void RewardOfferDialog::OnVideoFinished(bool rewarded) {
  StopWaitingForVideo();
  CloseDialog(rewarded);
}

void RewardOfferDialog::StopWaitingForVideo() {
  if (AdsManager* ads = ads_.Get()) ads->OnRewardedAdsFinished.Unsubscribe(videoToken_);
  ads_.Reset();
  videoToken_ = {};
}

}  // namespace Velonti::Mosaro::UI
