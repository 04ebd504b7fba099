// The rewarded-video offers: whatever way they close, they report one outcome, and a video is
// only asked for when the player chooses to watch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Ads.h"
#include "services/Ads/AdsManager.h"
#include "ui/RewardForAdDialogView.h"
#include "ui/TimeInBottleDialogView.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using Events = std::vector<std::string>;

// Keeps the recording of its base and answers the availability question from a plain field, so a
// case can switch the video on or off without installing another provider.
class OffersAdsService : public platform::RecordingAdsService {
 public:
  bool IsRewardedVideoAvailable() const override { return ready; }
  bool ready = true;
};

class OffersTest : public viewstest::ViewsTest {
 protected:
  // The provider goes in before a test opens its first dialog. The fixture holds on to a shared
  // pointer of its own, through which tests fire the video events and read the recorded requests.
  OffersTest() {
    ads = std::make_shared<OffersAdsService>();
    AdsManager::UseProvider(ads);
  }
  // The provider is set through a static call and would outlast this fixture, so it is taken out
  // again for the tests that follow.
  ~OffersTest() override { AdsManager::UseProvider(nullptr); }

  // A dialog of the kind, past its first frame, with its notifications recorded.
  RewardOfferDialog* Open(const std::string& kind) {
    RewardOfferDialog* dialog = nullptr;
    if (kind == "TimeInBottle") dialog = TimeInBottleDialogView::Create();
    if (kind == "RewardForAd") dialog = RewardForAdDialogView::Create();
    if (!dialog) return nullptr;
    // Subscribed before the first frame runs, so a notification sent during that frame is recorded
    // as well.
    dialog->OnAdsWindowOpen.Subscribe([this] { events.push_back("ads window open"); });
    dialog->OnWindowClose.Subscribe([this](bool granted) { events.push_back(granted ? "closed granted" : "closed declined"); });
    Step();
    return dialog;
  }
  platform::SceneObject* Button(RewardOfferDialog& dialog, const char* name) {
    return dialog.Object().FindChild(std::string("ButtonsHolder/") + name);
  }
  int ShowRequests() const {
    int shown = 0;
    // Searching backwards from position 0 can match only at the start, so "ShowRewardedVideo
    // reward" adds 1 and a request with another beginning adds 0.
    for (const std::string& request : ads->Requests()) shown += request.rfind("ShowRewardedVideo", 0) == 0;
    return shown;
  }

  std::shared_ptr<OffersAdsService> ads;
  Events events;
};

TEST_F(OffersTest, EachWayOfClosingReportsOneOutcome) {
  struct Case {
    const char* how;
    bool videoReady;
    std::function<void(RewardOfferDialog&)> act;
    Events expected;
  };
  auto watch = [this](RewardOfferDialog& d) { Click(*Button(d, "WatchButton")); };
  auto decline = [this](RewardOfferDialog& d) { Click(*Button(d, "CancelButton")); };
  const std::vector<Case> cases = {
      {"decline button", true, decline, {"closed declined"}},
      {"back key", true, [this](RewardOfferDialog&) { PressBack(); }, {"closed declined"}},
      {"video watched to its reward", true,
       [this, watch](RewardOfferDialog& d) {
         watch(d);
         // The reward arrives before the close, and the close then reports "granted". The next
         // case differs only in leaving the reward out, which turns the same close into
         // "declined".
         ads->RewardedVideoRewarded.Invoke();
         ads->RewardedVideoClosed.Invoke();
       },
       {"ads window open", "closed granted"}},
      {"video closed early", true,
       [this, watch](RewardOfferDialog& d) {
         watch(d);
         ads->RewardedVideoClosed.Invoke();
       },
       {"ads window open", "closed declined"}},
      {"no video, then declined", false,
       [this, watch, decline](RewardOfferDialog& d) {
         // The press announces the ads window even though no video is ready. No outcome follows
         // until the player declines.
         watch(d);
         EXPECT_TRUE(d.IsVisible()) << "the offer stays open when there is no video";
         EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet"));
         decline(d);
       },
       {"ads window open", "closed declined"}},
  };
  for (const char* kind : {"TimeInBottle", "RewardForAd"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.how);
      ads->ready = c.videoReady;
      // One list serves the ten runs (two kinds, five cases), so each run must start with it empty
      // for the exact comparison to hold.
      events.clear();
      RewardOfferDialog* dialog = Open(kind);
      ASSERT_NE(dialog, nullptr);
      // The raw dialog pointer dangles once the dialog is destroyed. The handle turns null instead
      // and can still be asked.
      platform::ObjectHandle object = &dialog->Object();
      c.act(*dialog);
      Step();
      EXPECT_EQ(events, c.expected);
      EXPECT_EQ(object.Get(), nullptr) << "the dialog is gone";
      // Nothing reaches a closed offer: neither the back key nor a late video.
      PressBack();
      ads->RewardedVideoClosed.Invoke();
      EXPECT_EQ(events, c.expected);
    }
  }
}

TEST_F(OffersTest, AVideoIsAskedForOnlyWhenThePlayerWatches) {
  RewardOfferDialog* dialog = Open("RewardForAd");
  ASSERT_NE(dialog, nullptr);
  Step(5);
  EXPECT_EQ(ShowRequests(), 0);
  Click(*Button(*dialog, "WatchButton"));
  EXPECT_EQ(ShowRequests(), 1);
  // Looks at the last request, not the whole list, so other calls recorded earlier do not matter.
  EXPECT_EQ(ads->Requests().back(), "ShowRewardedVideo reward");
  // A second press while the video is up waits for the same end: one outcome only.
  dialog->ShowRewardedVideo();
  ads->RewardedVideoRewarded.Invoke();
  ads->RewardedVideoClosed.Invoke();
  // Both presses announce the window, but the single reward and close yield a single "closed
  // granted".
  EXPECT_EQ(events, (Events{"ads window open", "ads window open", "closed granted"}));
}

TEST_F(OffersTest, TheTimeOfferShowsItsSecondsAsTheMessagesParameter) {
  // The text carries no padding zeros: 15.0 becomes "15" and 7.5 keeps its one decimal.
  struct Case {
    float seconds;
    std::string shown;
  };
  for (const Case& c : {Case{15.0f, "15"}, Case{7.5f, "7.5"}, Case{0.0f, "0"}}) {
    SCOPED_TRACE(c.shown);
    TimeInBottleDialogView* dialog = TimeInBottleDialogView::Create();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->MessageText.Get(), nullptr);
    // Two old values are put in first. The single expected entry then shows that the list is
    // replaced, neither appended to nor overwritten only at its first place.
    dialog->MessageText->FormatParameters = {"stale", "values"};
    dialog->SetTimeParameter(c.seconds);
    EXPECT_EQ(dialog->MessageText->FormatParameters, std::vector<std::string>{c.shown});
    dialog->CloseDialog(false);
    Step();
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
