#pragma once
// An ad mediation provider: banners, interstitials and rewarded videos. Placements and the
// application key are the service's own texts. Notifications are raised on the main thread.
#include <string>
#include <vector>

#include "platform/scene/Event.h"

namespace platform {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Standard };
enum class BannerPosition { Top, Bottom };

class AdsService {
 public:
  virtual ~AdsService() = default;

  // Privacy settings and set-up.
  virtual void SetConsent(bool consent) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  // The data processing options of the network that asks for them (an empty list: none).
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  virtual void Init(const std::string& applicationKey, AdUnit unit) = 0;
  // The application went to the background (true) or came back.
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;

  virtual void LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) = 0;
  virtual void DestroyBanner() = 0;

  // Interstitials.
  Event<> InterstitialClosed;
  Event<> InterstitialShowFailed;
  // Rewarded videos.
  Event<> RewardedVideoOpened;
  Event<> RewardedVideoClicked;
  Event<> RewardedVideoClosed;
  Event<bool> RewardedVideoAvailabilityChanged;
  Event<> RewardedVideoStarted;
  Event<> RewardedVideoEnded;
  Event<> RewardedVideoRewarded;
  Event<> RewardedVideoShowFailed;
};

// The built-in provider: never has an ad, records and logs every request.
class RecordingAdsService : public AdsService {
 public:
  void SetConsent(bool consent) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void Init(const std::string& applicationKey, AdUnit unit) override;
  void OnApplicationPause(bool paused) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowRewardedVideo(const std::string& placement) override;
  void LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) override;
  void DestroyBanner() override;

  // The requests in order (the newest few thousand), as short texts ("Init RewardedVideo", "LoadBanner Top Mos_A_Banner_Base").
  const std::vector<std::string>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 protected:
  void Record(std::string request);

 private:
  std::vector<std::string> requests_;
};

}  // namespace platform
