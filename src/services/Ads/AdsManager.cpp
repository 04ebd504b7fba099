/*
 * Drives interstitial, rewarded and banner ads through one provider and passes its results on as
 * events. OnCreate picks the provider, initialises it, requests the first interstitial and then
 * subscribes. After that the show methods hand it placements, and its callbacks raise
 * OnInterstitialAdsFinished and OnRewardedAdsFinished. The provider and the application key are
 * process-wide settings read during OnCreate, so UseProvider and UseApplicationKey must run before
 * it.
 */
#include "services/Ads/AdsManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/Analytics/AnalyticsController.h"

namespace Velonti::Mosaro {
namespace {

std::shared_ptr<platform::AdsService>& NextProvider() {
  static std::shared_ptr<platform::AdsService> provider;
  return provider;
}

// The ads application key is a setting, never part of the code: MOSARO_ADS_APP_KEY, or what
// the start-up sets through UseApplicationKey.
std::string& ApplicationKey() {
  // The environment is read once, on first use, and a later UseApplicationKey replaces the value.
  // An unset variable gives an empty key.
  static std::string key = [] {
    const char* value = std::getenv("MOSARO_ADS_APP_KEY");
    return std::string(value ? value : "");
  }();
  return key;
}

}  // namespace

void AdsManager::UseProvider(std::shared_ptr<platform::AdsService> provider) { NextProvider() = std::move(provider); }

void AdsManager::UseApplicationKey(std::string key) {
  const bool valid = key.size() == 9 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
  if (!valid) platform::log::Warning("Ads application key '{}' is not 9 hexadecimal characters", key);
  ApplicationKey() = std::move(key);
}

void AdsManager::OnCreate() {
  DontDestroy = true;
  ServiceSingleton<AdsManager>::OnCreate();
  // A second manager is on its way out; the instance keeps its provider and subscriptions.
  if (&Instance() != this) {
    AdUnitIDs::SetFirstLevelInSession(Object().Graph().OwnerEngine().Prefs());
    return;
  }
  // InitProvider sets Initialized, so a repeated call neither initialises the provider again nor
  // subscribes twice.
  if (!Initialized) {
    provider_ = NextProvider() ? NextProvider() : std::make_shared<platform::RecordingAdsService>();
    InitProvider();
    provider_->LoadInterstitial();
    Subscribe();
  }
  AdUnitIDs::SetFirstLevelInSession(Object().Graph().OwnerEngine().Prefs());
}

void AdsManager::InitProvider() {
  provider_->SetConsent(true);
  provider_->SetMetaData("do_not_sell", "false");
  provider_->SetDataProcessingOptions({});
  const std::string& key = ApplicationKey();
  if (key.empty()) platform::log::Info("No ads application key is set (MOSARO_ADS_APP_KEY)");
  provider_->Init(key, platform::AdUnit::RewardedVideo);
  provider_->Init(key, platform::AdUnit::Interstitial);
  provider_->Init(key, platform::AdUnit::Banner);
  Initialized = true;
}

void AdsManager::Subscribe() {
  interstitialClosed_ = provider_->InterstitialClosed.Subscribe([this] { OnInterstitialAdsFinished.Invoke(); });
  // A failed show counts as finished too, so listeners waiting for the end are told either way.
  interstitialShowFailed_ = provider_->InterstitialShowFailed.Subscribe([this] { OnInterstitialAdsFinished.Invoke(); });
  // Each finished interstitial is followed by a request for the next one.
  reloadInterstitial_ = OnInterstitialAdsFinished.Subscribe([this] { provider_->LoadInterstitial(); });
  rewardedVideoRewarded_ = provider_->RewardedVideoRewarded.Subscribe([this] { rewarded_ = true; });
  // Reports true only if the reward event came before the close, since ShowRewardedAd clears the
  // flag.
  rewardedVideoClosed_ = provider_->RewardedVideoClosed.Subscribe([this] { OnRewardedAdsFinished.Invoke(rewarded_); });
}

void AdsManager::Unsubscribe() {
  // A manager that left OnCreate early has no provider and nothing to undo. Otherwise the
  // callbacks capture this, and the provider can outlive the manager through the pointer held by
  // NextProvider, so they must be removed.
  if (!provider_) return;
  provider_->InterstitialClosed.Unsubscribe(interstitialClosed_);
  provider_->InterstitialShowFailed.Unsubscribe(interstitialShowFailed_);
  provider_->RewardedVideoRewarded.Unsubscribe(rewardedVideoRewarded_);
  provider_->RewardedVideoClosed.Unsubscribe(rewardedVideoClosed_);
  OnInterstitialAdsFinished.Unsubscribe(reloadInterstitial_);
}

void AdsManager::OnDestroy() { Unsubscribe(); }

void AdsManager::OnApplicationPause(bool paused) {
  if (provider_) provider_->OnApplicationPause(paused);
}

bool AdsManager::RewardedAdsReady() const { return provider_ && provider_->IsRewardedVideoAvailable(); }

bool AdsManager::InterstitialAdsReady() {
  if (!provider_) return false;
  // A load is requested as a side effect; the second query catches a provider that finishes it at
  // once.
  if (!provider_->IsInterstitialReady()) provider_->LoadInterstitial();
  return provider_->IsInterstitialReady();
}

void AdsManager::RequestBanner(const std::string& placement) {
  if (!provider_ || !platform::DeviceInfo::Current().IsNetworkReachable()) return;
  if (auto* analytics = Analytics::AnalyticsController::Instance()) analytics->TopBannerShow();
  provider_->LoadBanner(platform::BannerSize::Standard, platform::BannerPosition::Top, placement);
}

void AdsManager::DestroyBanner() {
  if (provider_) provider_->DestroyBanner();
}

// Calls back before returning, so the lambdas that capture this are not kept beyond the call.
void AdsManager::CheckForConsent(const std::function<void(bool)>& callback) const {
  if (callback) callback(true);
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  if (!provider_) return;
  currentPlacement_ = placement;
  CheckForConsent([this](bool /*consent*/) {
    // Without a ready ad this only requests a load and starts no show, so a caller cannot count on
    // a finished event.
    if (!provider_->IsInterstitialReady()) {
      provider_->LoadInterstitial();
      return;
    }
    platform::log::Info("Interstitial show: {}", currentPlacement_);
    provider_->ShowInterstitial(currentPlacement_);
  });
}

void AdsManager::ShowRewardedAd() {
  if (!provider_) return;
  currentPlacement_ = kRewardPlacement;
  CheckForConsent([this](bool /*consent*/) {
    if (!provider_->IsRewardedVideoAvailable()) {
      platform::log::Info("Rewarded ad is not ready yet");
      return;
    }
    // Cleared before the show so that a reward from an earlier video is not reported again.
    rewarded_ = false;
    platform::log::Info("rewarded show: {}", currentPlacement_);
    provider_->ShowRewardedVideo(currentPlacement_);
  });
}

}  // namespace Velonti::Mosaro
