// The built-in ads as the player meets them: a rewarded card behind an offer's watch button
// that grants at its end and nothing when closed early, the interstitial card's late close
// button, and the banner strip that goes away offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneGraph.h"
#include "platform/sdk/HouseAds.h"
#include "platform/widgets/RectTransform.h"
#include "services/Ads/AdsManager.h"
#include "ui/HouseAds.h"
#include "ui/TimeInBottleDialogView.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

// Runs the in-game ads against a fake clock: the house service presents on a real screen object,
// AdsManager forwards to it, and the fixture records what the manager reports back.
class HouseAdsUiTest : public viewstest::ViewsTest {
 protected:
  HouseAdsUiTest() {
    // The cards' pictures are the modes' backdrops.
    const std::filesystem::path backdrops = std::filesystem::path(MOSARO_BINARY_DIR) / "content" / "textures" / "backdrops";
    // Errors go into this code and are not looked at, so a content folder without built backdrops
    // cannot throw out of the constructor.
    std::error_code error;
    std::filesystem::create_directories(ContentDir() / "textures", error);
    std::filesystem::copy(backdrops, ContentDir() / "textures" / "backdrops", std::filesystem::copy_options::recursive, error);
    // The service reads the test's own unscaled time, so cool-downs and countdowns advance only as
    // the tests step frames.
    house = std::make_shared<platform::HouseAdsService>([this] { return Time().UnscaledTime(); });
    house->SetPresenter(screen);
    AdsManager::UseProvider(house);
    ads = &AdsManager::Instance();
    ads->OnRewardedAdsFinished.Subscribe([this](bool granted) { finished.push_back(granted); });
    ads->OnInterstitialAdsFinished.Subscribe([this] { ++interstitials; });
  }
  // The provider and the reachability flag outlive one test, so both are put back here. This also
  // runs after a failed ASSERT, which leaves only the test body.
  ~HouseAdsUiTest() override {
    AdsManager::UseProvider(nullptr);
    platform::DeviceInfo::Current().SetNetworkReachable(true);
  }
  // Looks the card up afresh at each call and gives null when none is showing, so the tests use it
  // both to reach a card and to prove that it has gone.
  HouseAdCard* Card() { return World().FindObjectOfType<HouseAdCard>(); }
  // Seconds of frames of a tenth of a second.
  void Run(float seconds) { Step(static_cast<int>(seconds * 10.0f + 0.5f), 0.1); }

  // Initialised before the constructor body runs, which hands it to the service as presenter.
  std::shared_ptr<HouseAdsScreen> screen = std::make_shared<HouseAdsScreen>();
  std::shared_ptr<platform::HouseAdsService> house;
  AdsManager* ads = nullptr;
  // One entry for each rewarded video reported by the manager, in order; true means the reward was
  // granted.
  std::vector<bool> finished;
  int interstitials = 0;
};

// Three videos in a row: the first two are started from the dialog and judged by its close event,
// the last is started on the manager and judged by its finish event.
TEST_F(HouseAdsUiTest, TheTimeOfferWatchedToTheEndGrantsAndALaterVideoClosedEarlyReportsFalse) {
  TimeInBottleDialogView* offer = TimeInBottleDialogView::Create();
  ASSERT_NE(offer, nullptr);
  std::vector<bool> answers;
  offer->OnWindowClose.Subscribe([&](bool granted) { answers.push_back(granted); });
  Step();
  Click(*offer->Object().FindChild("ButtonsHolder/WatchButton"));
  HouseAdCard* card = Card();
  ASSERT_NE(card, nullptr) << "the video shows over the offer";
  EXPECT_EQ(card->Request().kind, platform::HouseAdKind::RewardedVideo);
  // The back key is the card's while it shows: it ends the video early.
  PressBack();
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "closed early: nothing granted";
  EXPECT_EQ(Card(), nullptr);

  // The next video after its cool-down, watched to its end.
  Run(house->Timing().rewardedCooldown + 0.5f);
  // The half second added to the cool-down is five frames of margin, so readiness does not hang on
  // the exact frame where it ends.
  ASSERT_TRUE(ads->RewardedAdsReady());
  TimeInBottleDialogView* again = TimeInBottleDialogView::Create();
  ASSERT_NE(again, nullptr);
  again->OnWindowClose.Subscribe([&](bool granted) { answers.push_back(granted); });
  Step();
  Click(*again->Object().FindChild("ButtonsHolder/WatchButton"));
  ASSERT_NE(Card(), nullptr);
  // Stops one second short of the end; the 1.5 seconds run below then pass it by half a second.
  Run(house->Timing().rewardedSeconds - 1.0f);
  EXPECT_NE(Card(), nullptr) << "still counting down";
  Run(1.5f);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));

  // Rewarded, then closed early: false again (the earlier reward does not linger).
  Run(house->Timing().rewardedCooldown + 0.5f);
  // The earlier videos may have left entries here; emptying the list makes the comparison below
  // speak of this video alone.
  finished.clear();
  ads->ShowRewardedAd();
  ASSERT_NE(Card(), nullptr);
  Run(1.0f);
  Click(Card()->CloseButton()->Object());
  EXPECT_EQ(finished, (std::vector<bool>{false}));
}

// The same delay must hold for both ways out, the button and the back key.
TEST_F(HouseAdsUiTest, AnInterstitialCanBeClosedOnlyOnceItsSecondsHavePassed) {
  ASSERT_TRUE(ads->InterstitialAdsReady());
  ads->ShowInterstitial("Mos_D_Int_AllLevels");
  HouseAdCard* card = Card();
  ASSERT_NE(card, nullptr);
  Step();
  ASSERT_NE(card->CloseButton(), nullptr);
  EXPECT_FALSE(card->CloseButton()->Object().ActiveInHierarchy());
  PressBack();
  EXPECT_NE(Card(), nullptr) << "the back key waits as the button does";
  // The wait is counted in full from here, on top of the frames already stepped, so the close
  // moment is surely behind.
  Run(house->Timing().interstitialCloseAfter);
  ASSERT_TRUE(card->CloseButton()->Object().ActiveInHierarchy());
  EXPECT_EQ(interstitials, 0);
  Click(card->CloseButton()->Object());
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(interstitials, 1);
  EXPECT_FALSE(ads->InterstitialAdsReady()) << "the next one waits for its interval";
}

TEST_F(HouseAdsUiTest, TheBannerIsAStripAtTheTopThatHidesOfflineAndGoesWhenDestroyed) {
  ads->RequestBanner("Mos_D_Banner_Base");
  HouseAdBanner* banner = screen->Banner();
  ASSERT_NE(banner, nullptr);
  Step();
  EXPECT_GT(banner->VisibleHeight(), 0.0f);
  const auto rect = platform::RectTransform::Of(banner->Object()).ScreenRect();
  // Takes the smaller distance to the two horizontal edges of a 1080 high window, so the check
  // holds whichever way y runs.
  EXPECT_LT(std::min(rect.min.y, 1080.0f - rect.max.y), 1.0f) << "along an edge of the screen";
  EXPECT_NEAR(rect.Size().x, 1920.0f, 1.0f);
  EXPECT_LT(rect.Size().y, 120.0f) << "a slim strip";

  platform::DeviceInfo::Current().SetNetworkReachable(false);
  Step();
  EXPECT_EQ(banner->VisibleHeight(), 0.0f);
  platform::DeviceInfo::Current().SetNetworkReachable(true);
  Step();
  EXPECT_GT(banner->VisibleHeight(), 0.0f);

  // A handle is kept instead of the raw pointer because it reads as null once the object is
  // destroyed, while the banner pointer must not be used after that.
  const platform::ObjectHandle object = &banner->Object();
  ads->DestroyBanner();
  Step();
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(screen->Banner(), nullptr);
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
