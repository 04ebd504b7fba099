/*
 * Decides when a built-in card may be shown and turns the presenter's answers into ad events.
 * Interstitials and rewarded videos share one showing flag, so only one card is up at a time. A
 * show call checks readiness, raises the flag, asks the presenter and either reports failure or
 * waits for the closed callback, which lowers the flag again. Units have to be switched on through
 * Init first.
 */
#include "platform/sdk/HouseAds.h"

#include "platform/base/Log.h"

namespace platform {

HouseAdsService::HouseAdsService(Now now, HouseAdsTiming timing) : now_(std::move(now)), timing_(timing) {}

// The built-in cards collect nothing, so the privacy settings have nothing to change.
void HouseAdsService::SetConsent(bool /*consent*/) {}
void HouseAdsService::SetMetaData(const std::string& /*key*/, const std::string& /*value*/) {}
void HouseAdsService::SetDataProcessingOptions(const std::vector<std::string>& /*options*/) {}
void HouseAdsService::OnApplicationPause(bool /*paused*/) {}

// Each call switches on one unit and leaves the others as they were; the key is not used.
void HouseAdsService::Init(const std::string& /*applicationKey*/, AdUnit unit) {
  switch (unit) {
    case AdUnit::RewardedVideo: rewardedUnit_ = true; break;
    case AdUnit::Interstitial: interstitialUnit_ = true; break;
    case AdUnit::Banner: bannerUnit_ = true; break;
  }
}

bool HouseAdsService::IsInterstitialReady() const {
  if (!interstitialUnit_ || !presenter_ || showing_) return false;
  // The first interstitial needs no wait. The interval runs from showing, not closing: shown at
  // 100 with an interval of 180, the next is ready at 280.
  return !lastInterstitialAt_ || now_() - *lastInterstitialAt_ >= timing_.interstitialInterval;
}

bool HouseAdsService::IsRewardedVideoAvailable() const {
  return rewardedUnit_ && presenter_ && !showing_ && now_() >= rewardedReadyAt_;
}

void HouseAdsService::ShowInterstitial(const std::string& placement) {
  if (!IsInterstitialReady()) {
    InterstitialShowFailed.Invoke();
    return;
  }
  const Handle<HouseAdsService> self(this);
  // Set before the presenter is asked, so a card closed within that call clears the flag last.
  showing_ = true;
  const bool shown = presenter_->ShowCard({HouseAdKind::Interstitial, placement, timing_.interstitialCloseAfter},
                                          [self](bool /*completed*/) {
                                            // The card can outlive the service; the handle is then
                                            // empty and the callback does nothing.
                                            if (!self) return;
                                            self->showing_ = false;
                                            self->InterstitialClosed.Invoke();
                                          });
  if (!shown) {
    showing_ = false;
    log::Warning("House ads: the interstitial '{}' has nowhere to show", placement);
    InterstitialShowFailed.Invoke();
    return;
  }
  // A card that couldn't be shown doesn't start the interval.
  lastInterstitialAt_ = now_();
}

void HouseAdsService::ShowRewardedVideo(const std::string& placement) {
  if (!IsRewardedVideoAvailable()) {
    RewardedVideoShowFailed.Invoke();
    return;
  }
  showing_ = true;
  const bool shown = presenter_->ShowCard({HouseAdKind::RewardedVideo, placement, timing_.rewardedSeconds},
                                          Bind(this, &HouseAdsService::OnRewardedClosed));
  if (!shown) {
    // The presenter drops the callback when it returns false, so the flag has to be lowered here.
    showing_ = false;
    log::Warning("House ads: the rewarded video '{}' has nowhere to show", placement);
    RewardedVideoShowFailed.Invoke();
    return;
  }
  RewardedVideoAvailabilityChanged.Invoke(false);
  RewardedVideoOpened.Invoke();
  RewardedVideoStarted.Invoke();
}

void HouseAdsService::OnRewardedClosed(bool completed) {
  showing_ = false;
  // Set before the events go out, so listeners already see the new state. The cool-down also
  // follows a card closed early: closed at 50 with 20 seconds, the next is ready at 70.
  rewardedReadyAt_ = now_() + timing_.rewardedCooldown;
  if (completed) {
    RewardedVideoEnded.Invoke();
    RewardedVideoRewarded.Invoke();
  }
  RewardedVideoClosed.Invoke();
}

void HouseAdsService::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/, const std::string& placement) {
  // Size and position are ignored, and a banner asked for too early is not remembered.
  if (!bannerUnit_ || !presenter_) return;
  bannerShown_ = presenter_->ShowBanner(placement);
}

void HouseAdsService::DestroyBanner() {
  if (presenter_) presenter_->HideBanner();
  bannerShown_ = false;
}

}  // namespace platform
