#pragma once
// The built-in ads provider: the game's own cards instead of a network's ads. A presenter (the
// interface's) draws them; this service keeps the rules:
// - a rewarded video is a full-screen card with a countdown; reaching its end grants the
//   reward, closing it before grants nothing; the next one is ready a short cool-down after;
// - an interstitial is a card the player can close after a few seconds; one is ready at most
//   once per interval;
// - a banner is a strip at the top of the screen until it is destroyed.
// Nothing is ready before the unit is initialised or without a presenter. Times come from the
// given clock (seconds; the engine's unscaled time in the game).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Handle.h"
#include "platform/sdk/Ads.h"

namespace platform {

struct HouseAdsTiming {
  float rewardedSeconds = 5.0f;         // the length of a rewarded card
  float rewardedCooldown = 20.0f;       // after a rewarded card, until the next is ready
  float interstitialCloseAfter = 2.0f;  // an interstitial card can be closed after this
  float interstitialInterval = 180.0f;  // at most one interstitial per this many seconds
};

enum class HouseAdKind { RewardedVideo, Interstitial };

struct HouseAdRequest {
  HouseAdKind kind = HouseAdKind::RewardedVideo;
  std::string placement;
  // Rewarded: the card's length (it closes itself at the end). Interstitial: when the close
  // control appears.
  float seconds = 0.0f;
};

class HouseAdsPresenter {
 public:
  // Called once when the card goes away: completed is true when a rewarded card ran to its end.
  using Closed = std::function<void(bool completed)>;
  virtual ~HouseAdsPresenter() = default;
  // Shows a full-screen card; false when there is nowhere to show it (closed is then dropped).
  virtual bool ShowCard(const HouseAdRequest& request, Closed closed) = 0;
  // Shows the strip (or keeps the one shown); false when there is nowhere to show it.
  virtual bool ShowBanner(const std::string& placement) = 0;
  virtual void HideBanner() = 0;
};

// Tracked: a card closed after the service has gone reaches nothing.
class HouseAdsService final : public AdsService, public Tracked {
 public:
  using Now = std::function<double()>;

  explicit HouseAdsService(Now now, HouseAdsTiming timing = {});

  void SetPresenter(std::shared_ptr<HouseAdsPresenter> presenter) { presenter_ = std::move(presenter); }
  const HouseAdsTiming& Timing() const { return timing_; }

  void SetConsent(bool consent) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void Init(const std::string& applicationKey, AdUnit unit) override;
  void OnApplicationPause(bool paused) override;

  void LoadInterstitial() override {}
  bool IsInterstitialReady() const override;
  void ShowInterstitial(const std::string& placement) override;

  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(const std::string& placement) override;

  void LoadBanner(BannerSize size, BannerPosition position, const std::string& placement) override;
  void DestroyBanner() override;

  bool CardShowing() const { return showing_; }
  bool BannerShown() const { return bannerShown_; }

 private:
  void OnRewardedClosed(bool completed);

  Now now_;
  HouseAdsTiming timing_;
  std::shared_ptr<HouseAdsPresenter> presenter_;
  bool rewardedUnit_ = false;
  bool interstitialUnit_ = false;
  bool bannerUnit_ = false;
  bool showing_ = false;
  bool bannerShown_ = false;
  std::optional<double> lastInterstitialAt_;
  double rewardedReadyAt_ = 0.0;
};

}  // namespace platform
