// The built-in ads provider's rules: what is ready when, what a rewarded card grants, how often
// an interstitial comes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/HouseAds.h"

namespace {

using platform::HouseAdKind;
using platform::HouseAdRequest;
using platform::HouseAdsService;

// Stands in for the screen: it records what it is asked to show and keeps the close callback, so a
// test decides when a card ends and whether it ran to completion.
class FakePresenter : public platform::HouseAdsPresenter {
 public:
  bool ShowCard(const HouseAdRequest& request, Closed closed) override {
    // A refused card is neither recorded nor does it replace the stored callback.
    if (!screen) return false;
    shown.push_back(request);
    close = std::move(closed);
    return true;
  }
  bool ShowBanner(const std::string& placement) override {
    banners.push_back(placement);
    return screen;
  }
  void HideBanner() override { ++hidden; }

  bool screen = true;
  std::vector<HouseAdRequest> shown;
  std::vector<std::string> banners;
  int hidden = 0;
  Closed close;
};

class HouseAdsTest : public ::testing::Test {
 protected:
  // The service reads time through this lambda, so a test moves the clock by assigning now. The
  // member now is declared before ads and is therefore initialised before the service can ask for
  // it.
  HouseAdsTest() : ads([this] { return now; }) {
    presenter = std::make_shared<FakePresenter>();
    ads.SetPresenter(presenter);
    for (auto unit : {platform::AdUnit::RewardedVideo, platform::AdUnit::Interstitial, platform::AdUnit::Banner}) ads.Init("", unit);
    ads.RewardedVideoRewarded.Subscribe([this] { events.push_back("rewarded"); });
    ads.RewardedVideoClosed.Subscribe([this] { events.push_back("closed"); });
    ads.RewardedVideoShowFailed.Subscribe([this] { events.push_back("video failed"); });
    ads.InterstitialClosed.Subscribe([this] { events.push_back("interstitial closed"); });
    ads.InterstitialShowFailed.Subscribe([this] { events.push_back("interstitial failed"); });
  }
  void CloseCard(bool completed) {
    // The callback is moved out of the presenter before it is called, so a handler that shows
    // another card could store a new one without overwriting the callback that is running.
    auto close = std::move(presenter->close);
    ASSERT_TRUE(close);
    close(completed);
  }

  double now = 0.0;
  HouseAdsService ads;
  std::shared_ptr<FakePresenter> presenter;
  std::vector<std::string> events;
};

TEST_F(HouseAdsTest, NothingIsReadyBeforeItsUnitIsInitialisedOrWithoutAScreen) {
  HouseAdsService fresh([] { return 0.0; });
  fresh.SetPresenter(presenter);
  EXPECT_FALSE(fresh.IsRewardedVideoAvailable());
  EXPECT_FALSE(fresh.IsInterstitialReady());
  fresh.Init("", platform::AdUnit::RewardedVideo);
  EXPECT_TRUE(fresh.IsRewardedVideoAvailable());
  EXPECT_FALSE(fresh.IsInterstitialReady());

  // Initialised but without a presenter, the unit still reports nothing available.
  HouseAdsService blind([] { return 0.0; });
  blind.Init("", platform::AdUnit::RewardedVideo);
  EXPECT_FALSE(blind.IsRewardedVideoAvailable());
  // A presenter that has nowhere to draw: the show fails and the card can be asked for again.
  presenter->screen = false;
  ads.ShowRewardedVideo("reward");
  EXPECT_EQ(events, (std::vector<std::string>{"video failed"}));
  // Availability needs a presenter but does not ask whether it can draw, and a failed show starts
  // no cooldown: the clock has not moved since.
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, ARewardedCardGrantsOnlyWhenItRanToItsEndAndTheNextComesAfterACooldown) {
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo("reward");
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].kind, HouseAdKind::RewardedVideo);
  EXPECT_FLOAT_EQ(presenter->shown[0].seconds, ads.Timing().rewardedSeconds);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one card at a time";
  CloseCard(true);
  // The reward is raised before the close, so a listener to the close can already count on it.
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));

  events.clear();
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  // Half a second short of the cooldown; the further second below lands half a second past it.
  now += ads.Timing().rewardedCooldown - 0.5;
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  now += 1.0;
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo("reward");
  CloseCard(false);
  // A card closed early raises the close event alone, without a reward.
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(HouseAdsTest, AnInterstitialIsReadyAtMostOncePerInterval) {
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial("Mos_D_Int_AllLevels");
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].kind, HouseAdKind::Interstitial);
  EXPECT_EQ(presenter->shown[0].placement, "Mos_D_Int_AllLevels");
  EXPECT_FLOAT_EQ(presenter->shown[0].seconds, ads.Timing().interstitialCloseAfter);
  // The card is closed at 5 seconds although it was shown at 0, which lets the checks below tell
  // the two starting points apart.
  now += 5.0;
  CloseCard(false);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial closed"}));

  now = ads.Timing().interstitialInterval - 1.0;
  EXPECT_FALSE(ads.IsInterstitialReady());
  // A show inside the interval raises the failure event and never reaches the presenter, so the
  // count of shown cards stays at 1.
  ads.ShowInterstitial("x");
  EXPECT_EQ(events.back(), "interstitial failed");
  EXPECT_EQ(presenter->shown.size(), 1u);
  // Ready at exactly the interval after the show at 0; counted from the close it would be ready
  // only 5 seconds later.
  now = ads.Timing().interstitialInterval;
  EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(HouseAdsTest, TheBannerShowsUntilDestroyedAndACardClosedAfterTheServiceWentIsIgnored) {
  ads.LoadBanner(platform::BannerSize::Standard, platform::BannerPosition::Top, "Mos_D_Banner_Base");
  EXPECT_TRUE(ads.BannerShown());
  EXPECT_EQ(presenter->banners, (std::vector<std::string>{"Mos_D_Banner_Base"}));
  ads.DestroyBanner();
  EXPECT_FALSE(ads.BannerShown());
  EXPECT_EQ(presenter->hidden, 1);

  // A presenter of its own, held by the test, outlives the service in the block below and still
  // has the close callback.
  auto presenterOfGone = std::make_shared<FakePresenter>();
  {
    HouseAdsService gone([] { return 0.0; });
    gone.SetPresenter(presenterOfGone);
    gone.Init("", platform::AdUnit::RewardedVideo);
    gone.ShowRewardedVideo("reward");
  }
  ASSERT_TRUE(presenterOfGone->close);
  presenterOfGone->close(true);  // nothing to call: no crash
}

}  // namespace
