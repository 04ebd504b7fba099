#pragma once
// The facade over the ad provider: banners during a game, interstitials at scene changes and
// rewarded videos the player chooses to watch. One manager for the whole run, made on first
// access when no scene holds one, surviving scene changes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceSingleton.h"
#include "platform/scene/Event.h"
#include "platform/sdk/Ads.h"

namespace Velonti::Mosaro {

class AdsManager : public ServiceSingleton<AdsManager> {
 public:
  static constexpr const char* kTypeName = "AdsManager";
  static constexpr const char* kRewardPlacement = "reward";

  // The provider the next manager is made with (the built-in recording one when none is given).
  // Replacing it does not touch a manager that already exists.
  static void UseProvider(std::shared_ptr<platform::AdsService> provider);
  // The application key handed to the provider (9 hexadecimal characters).
  static void UseApplicationKey(std::string key);

  // The provider has been initialised.
  bool Initialized = false;
  // Raised when a rewarded video closes, with whether it granted its reward.
  platform::Event<bool> OnRewardedAdsFinished;
  // Raised when an interstitial closes or fails to show.
  platform::Event<> OnInterstitialAdsFinished;

  platform::AdsService& Provider() const { return *provider_; }
  const std::string& CurrentPlacement() const { return currentPlacement_; }

  bool RewardedAdsReady() const;
  // Asks for an interstitial to load when none is ready, then answers whether one is.
  bool InterstitialAdsReady();
  // With network access only: reports the banner to analytics and loads a standard banner at
  // the top of the screen.
  void RequestBanner(const std::string& placement);
  void DestroyBanner();
  // Shows an interstitial when one is ready; otherwise asks for one to load and shows nothing.
  void ShowInterstitial(const std::string& placement);
  // Shows a rewarded video when one is available; otherwise logs "Rewarded ad is not ready yet".
  void ShowRewardedAd();
  // Answers at once with true.
  void CheckForConsent(const std::function<void(bool)>& callback) const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void InitProvider();
  void Subscribe();
  void Unsubscribe();

  std::shared_ptr<platform::AdsService> provider_;
  bool rewarded_ = false;
  std::string currentPlacement_;
  platform::EventToken interstitialClosed_;
  platform::EventToken interstitialShowFailed_;
  platform::EventToken rewardedVideoRewarded_;
  platform::EventToken rewardedVideoClosed_;
  platform::EventToken reloadInterstitial_;
};

}  // namespace Velonti::Mosaro
