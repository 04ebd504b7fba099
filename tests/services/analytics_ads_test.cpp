/*
 * Drives the analytics controller and the ads manager against recording doubles and compares what
 * reaches the outer services. In the analytics half a controller gets its services injected, an
 * event method is called, and the recorded names and properties are checked. In the ads half a
 * provider is installed before the shared manager is first asked for, the test fires the
 * provider's signals by hand, and the manager's requests and finish events are compared. Both
 * halves touch state that outlives one engine, such as the social manager, the ads provider and
 * the current device, so the fixtures put it back in their destructors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEndReason.h"
#include "core/GameModeType.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/RecordingGamesService.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/EngineFixture.h"

namespace {

using Velonti::Mosaro::AdsManager;
using Velonti::Mosaro::AdUnitIDs;
using Velonti::Mosaro::GameModeType;
using Velonti::Mosaro::Analytics::AnalyticsController;
using Velonti::Mosaro::Enums::GameEndReason;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using platform::AnalyticsProperties;
using platform::RecordingAnalyticsService;
using Kind = RecordingAnalyticsService::Kind;

// One recording object fills all three service slots, so a single list keeps the order across
// services and the kind of an entry tells which slot it came through.
class AnalyticsTest : public testsupport::EngineTest {
 protected:
  // The social manager is reached through a static instance, and a provider set by one test would
  // otherwise decide the signedIn property of the next.
  ~AnalyticsTest() override { SocialPlatformsManager::ResetInstance(); }

  // Replaces the recording on each call, so Events() and Reported() speak of the controller made
  // last. The services go in after the component is added, and before the test sends anything.
  AnalyticsController& MakeController() {
    auto& controller = World().CreateObject("Analytics").AddComponent<AnalyticsController>();
    recording = std::make_shared<RecordingAnalyticsService>();
    controller.SetServices(recording, recording, recording);
    return controller;
  }
  // What the reporting service was given, in order.
  std::vector<RecordingAnalyticsService::Sent> Reported() const {
    // An event arrives once per service. Keeping one kind lets a test count calls: two events give
    // two entries here, not six.
    std::vector<RecordingAnalyticsService::Sent> sent;
    for (const auto& event : recording->Events()) {
      if (event.kind == Kind::Reporting) sent.push_back(event);
    }
    return sent;
  }

  std::shared_ptr<RecordingAnalyticsService> recording;
};

TEST_F(AnalyticsTest, AnEventCarriesItsPropertiesToAllThreeServicesAndTheLog) {
  // The size has to be set before the event goes out, since it ends up in the screenSize property
  // as "1080x1920".
  Engine().Input().SetScreenSize({1080, 1920});
  auto games = std::make_unique<platform::RecordingGamesService>();
  // The sign-in happens while the test still owns the service; after the move below the pointer is
  // empty. No callback is needed, just the signed-in state that turns signedIn into "true".
  games->SignIn(nullptr);
  SocialPlatformsManager::Instance().SetProvider(std::move(games));
  AnalyticsController& analytics = MakeController();

  analytics.GameEnd(GameEndReason::Win);  // outside a game: the daily challenge mode
  // The properties are a sequence, so their order is part of the expectation: the event's own
  // pair, then the mode, then the three common ones.
  const AnalyticsProperties expected = {{"gameEndReason", "Win"}, {"gameMode", "DailyChallenge"},
                                        {"screenSize", "1080x1920"}, {"signedIn", "true"}, {"userType", "new"}};
  // One call must give exactly three entries with equal name and properties, in the order
  // reporting, event analytics, attribution. A changed sending order fails here too.
  EXPECT_EQ(recording->Events(), (std::vector<RecordingAnalyticsService::Sent>{
                                     {Kind::Reporting, "Game_End", expected},
                                     {Kind::EventAnalytics, "Game_End", expected},
                                     {Kind::Attribution, "Game_End", expected}}));
  // The log line repeats the same pairs in the same order, joined by "; ", at warning level.
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning,
                           "!Analytics! Game_End: gameEndReason=Win; gameMode=DailyChallenge; screenSize=1080x1920; "
                           "signedIn=true; userType=new"));
}

// Goes through the event methods in a table and pins the name each one sends. These strings are
// what the services see, so a renamed event fails here even when the code still compiles.
TEST_F(AnalyticsTest, TheVocabularyNamesEachEventAndItsMode) {
  AnalyticsController& a = MakeController();
  struct Case {
    // The lambdas hold the controller by reference and run later, in the loop, one after the other
    // on the same controller. State left by one row is therefore still there for the rows after
    // it.
    std::function<void()> send;
    std::string name;
    std::optional<std::string> mode;  // none: no "gameMode"
    AnalyticsProperties extra;
  };
  const std::string current = "DailyChallenge";
  // Two rows take their mode from the argument, Origin and Tutorial; the others that have a mode
  // report the current one. Sent texts may differ from the enumerators: TimeIsUp goes out as
  // "Time_Out". Both consent answers share one event name and differ in the action property alone.
  const std::vector<Case> cases = {
      {[&] { a.StartButtonImpression(); }, "Start_Button_Impression", std::nullopt, {}},
      {[&] { a.StartButtonClick(GameModeType::Origin); }, "Start_Button_Click", "Origin", {}},
      {[&] { a.HelpPopupImpression(GameModeType::Tutorial); }, "How_To_Play_Impression", "Tutorial", {}},
      {[&] { a.GameStart(); }, "Game_Start", current, {}},
      {[&] { a.GameEnd(GameEndReason::Restart); }, "Game_End", current, {{"gameEndReason", "Restart"}}},
      {[&] { a.GameEnd(GameEndReason::TimeIsUp); }, "Game_End", current, {{"gameEndReason", "Time_Out"}}},
      {[&] { a.PlayAgainButtonClick(); }, "Play_Again_Click", current, {}},
      {[&] { a.MenuButtonClick(); }, "Menu_Button_Click", current, {}},
      {[&] { a.RewardProposed(); }, "Reward_Proposed", current, {}},
      {[&] { a.RewardRejected(); }, "Reward_Rejected", current, {}},
      {[&] { a.RewardAccepted(); }, "Reward_Accepted", current, {}},
      {[&] { a.DailyRewardProposed(); }, "Daily_Reward_Proposed", current, {}},
      {[&] { a.DailyRewardAccepted(); }, "Daily_Reward_Accepted", current, {}},
      {[&] { a.DailyRewardDeclined(); }, "Daily_Reward_Declined", current, {}},
      {[&] { a.RelaxRewardProposed(); }, "Relax_Reward_Proposed", current, {}},
      {[&] { a.RelaxRewardAccepted(); }, "Relax_Reward_Accepted", current, {}},
      {[&] { a.RelaxRewardDeclined(); }, "Relax_Reward_Declined", current, {}},
      {[&] { a.TopBannerShow(); }, "Top_Banner_Show", current, {}},
      {[&] { a.ConsentAccept(); }, "LicenceAgreementPopup", current, {{"action", "Agree"}}},
      {[&] { a.ConsentDecline(); }, "LicenceAgreementPopup", current, {{"action", "NotAgree"}}},
  };
  for (const Case& c : cases) {
    // Without clearing, the entries of earlier rows would still be counted and the size check
    // below would fail from the second row on.
    recording->ClearEvents();
    c.send();
    const auto sent = Reported();
    // Has to stop the test rather than go on, because the next lines read sent[0].
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].name, c.name);
    AnalyticsProperties expected = c.extra;
    if (c.mode) expected.emplace_back("gameMode", *c.mode);
    // Builds the list in sending order. For GameEnd(Restart) that is gameEndReason=Restart,
    // gameMode=DailyChallenge, screenSize=1280x720, signedIn=false, userType=new. The size is the
    // one the fixture starts with, as this test sets none.
    expected.insert(expected.end(), {{"screenSize", "1280x720"}, {"signedIn", "false"}, {"userType", "new"}});
    EXPECT_EQ(sent[0].properties, expected) << c.name;
  }

  // The start impression goes once per run; an unknown reason is misuse.
  recording->ClearEvents();
  // The first row of the table has already used up the one impression, so this call must add
  // nothing to the list just cleared.
  a.StartButtonImpression();
  EXPECT_TRUE(Reported().empty());
  // The cast makes a value outside the reasons used above. The throw has to come before anything
  // is sent, which the empty list after it confirms.
  EXPECT_THROW(a.GameEnd(static_cast<GameEndReason>(3)), std::out_of_range);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(AnalyticsTest, TheUserIsNewOnlyOnTheFirstRunWithoutSavedProgress) {
  // With false the preferences are kept on file, so what the first start stores about the user can
  // be found by the second.
  Restart(false);
  EXPECT_EQ(MakeController().UserType(), "new");
  Restart(false);
  EXPECT_EQ(MakeController().UserType(), "returning");

  // A player from before analytics came: the progress index is there, no user type stored.
  Restart(true);
  // The preferences are in memory after this restart and hold no user type, so the saved progress
  // alone has to make the player "returning". The file is written before the controller is made.
  ASSERT_TRUE(Engine().Data().Write("progress.xml", "<ProgressData />"));
  EXPECT_EQ(MakeController().UserType(), "returning");
}

// An event analytics service whose dependency check answers when the test says.
class SlowEventAnalytics : public platform::EventAnalyticsService {
 public:
  // Keeps the callback instead of calling it, which leaves the controller in its waiting state
  // until the test runs pending with an answer of its choice.
  void CheckDependencies(DependencyCallback onChecked) override { pending = std::move(onChecked); }
  void LogEvent(const std::string& name, const AnalyticsProperties&) override { logged.push_back(name); }
  DependencyCallback pending;
  std::vector<std::string> logged;
};

// Covers the time before the answer as well as both answers. Events are not saved up for the event
// analytics service while it waits.
TEST_F(AnalyticsTest, EventAnalyticsGetsEventsOnlyOnceItsDependenciesAreAvailable) {
  using Status = platform::EventAnalyticsService::DependencyStatus;
  for (Status answer : {Status::Available, Status::UnavailableMissing}) {
    auto& controller = World().CreateObject("Analytics").AddComponent<AnalyticsController>();
    auto events = std::make_shared<SlowEventAnalytics>();
    recording = std::make_shared<RecordingAnalyticsService>();
    controller.SetServices(recording, events, recording);

    // Sent while the check is still open. Reporting gets it at once, event analytics never does:
    // even after Available its list starts with Menu_Button_Click, while reporting counts two.
    controller.GameStart();
    events->pending(answer);
    controller.MenuButtonClick();
    EXPECT_EQ(events->logged, answer == Status::Available ? std::vector<std::string>{"Menu_Button_Click"}
                                                          : std::vector<std::string>{});
    EXPECT_EQ(Reported().size(), 2u);
    EXPECT_EQ(controller.IsEventAnalyticsAvailable(), answer == Status::Available);
    // A controller that finds another one alive goes away, so the first round's must be gone
    // before the second round makes its own. The step lets the removal take effect.
    World().Destroy(controller.Object());
    Step();
  }
}

TEST_F(AnalyticsTest, ASecondControllerGoesAway) {
  AnalyticsController& first = MakeController();
  // The reference is good until the step below, in which the object is removed; afterwards it must
  // not be used.
  auto& second = World().CreateObject("Analytics again").AddComponent<AnalyticsController>();
  Step();
  EXPECT_EQ(AnalyticsController::Instance(), &first);
  EXPECT_EQ(World().Find("Analytics again"), nullptr);
  (void)second;
}

// An ads provider with ads to show when the test says so.
class ReadyAdsService : public platform::RecordingAdsService {
 public:
  // Answers from a plain flag that starts as true, so the manager takes its showing path, while
  // the requests are still recorded by the base class.
  bool IsInterstitialReady() const override { return interstitialReady; }
  bool IsRewardedVideoAvailable() const override { return rewardedReady; }
  bool interstitialReady = true;
  bool rewardedReady = true;
};

class AdsTest : public testsupport::EngineTest {
 protected:
  // Provider, platform and reachability are shared by the whole process. Left as a test set them,
  // they would change placement names and banner requests in later tests.
  ~AdsTest() override {
    AdsManager::UseProvider(nullptr);
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
    platform::DeviceInfo::Current().SetNetworkReachable(true);
  }
  // Hands back the concrete type, so a test can read requests and fire signals on the object the
  // manager uses. Call it before the first AdsManager::Instance(), whose setup already sends
  // requests to the provider.
  template <typename Provider>
  std::shared_ptr<Provider> Use() {
    auto provider = std::make_shared<Provider>();
    AdsManager::UseProvider(provider);
    return provider;
  }
};

TEST_F(AdsTest, TheBuiltInProviderIsSetUpOnceAndNeverHasAnAd) {
  AdsManager::UseApplicationKey("8a7b6c5d4");  // the key is a setting
  auto provider = Use<platform::RecordingAdsService>();
  AdsManager& ads = AdsManager::Instance();
  EXPECT_TRUE(ads.Initialized);
  // Consent and data settings come before the first Init, and the interstitial is requested last,
  // once its unit is set up. The key given above must appear in all three Init requests.
  EXPECT_EQ(provider->Requests(), (std::vector<std::string>{
                                      "SetConsent true", "SetMetaData do_not_sell=false", "SetDataProcessingOptions []",
                                      "Init 8a7b6c5d4 RewardedVideo", "Init 8a7b6c5d4 Interstitial",
                                      "Init 8a7b6c5d4 Banner", "LoadInterstitial"}));
  EXPECT_TRUE(AdUnitIDs::IsFirstLevel(Engine().Prefs()));

  // A second manager goes away; the first one is not set up again, but the flag is set anew.
  AdUnitIDs::SetFirstLevelInSessionComplete(Engine().Prefs());
  // Starts from an empty list, so the check below proves that the second manager asked the
  // provider for nothing.
  provider->ClearRequests();
  World().CreateObject("More ads").AddComponent<AdsManager>();
  Step();
  EXPECT_EQ(&AdsManager::Instance(), &ads);
  EXPECT_EQ(World().Find("More ads"), nullptr);
  EXPECT_TRUE(provider->Requests().empty());
  EXPECT_TRUE(AdUnitIDs::IsFirstLevel(Engine().Prefs()));

  // One counter serves both events, because neither may fire when no ad was shown.
  int finished = 0;
  ads.OnRewardedAdsFinished.Subscribe([&](bool) { ++finished; });
  ads.OnInterstitialAdsFinished.Subscribe([&] { ++finished; });
  EXPECT_FALSE(ads.RewardedAdsReady());
  EXPECT_FALSE(ads.InterstitialAdsReady());
  ads.ShowInterstitial(AdUnitIDs::AllLevels());
  ads.ShowRewardedAd();
  // Over two readiness questions and two attempts to show, the provider gets interstitial loads
  // and no show request. The rewarded attempt leaves a log line instead.
  EXPECT_EQ(provider->Requests(), (std::vector<std::string>{"LoadInterstitial", "LoadInterstitial"}));
  EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet"));
  EXPECT_EQ(finished, 0);
}

TEST_F(AdsTest, AFinishedInterstitialIsReportedAndTheNextOneRequested) {
  auto provider = Use<ReadyAdsService>();
  // Chosen before the placement is read: AllLevels() then gives Mos_A_Int_AllLevels, where the
  // desktop would give Mos_D_Int_AllLevels.
  platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Android);
  AdsManager& ads = AdsManager::Instance();
  int finished = 0;
  ads.OnInterstitialAdsFinished.Subscribe([&] { ++finished; });
  provider->ClearRequests();

  EXPECT_TRUE(ads.InterstitialAdsReady());
  ads.ShowInterstitial(AdUnitIDs::AllLevels());
  EXPECT_TRUE(log.Contains("Interstitial show: Mos_A_Int_AllLevels"));
  // A failed show counts as finished just like a closed one, so whoever waits for the ad is not
  // left waiting. Each signal also brings one new load, hence two finishes and two
  // LoadInterstitial requests.
  provider->InterstitialClosed.Invoke();
  provider->InterstitialShowFailed.Invoke();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(provider->Requests(), (std::vector<std::string>{"ShowInterstitial Mos_A_Int_AllLevels",
                                                            "LoadInterstitial", "LoadInterstitial"}));
}

TEST_F(AdsTest, ARewardedVideoReportsWhetherItGrantedItsReward) {
  auto provider = Use<ReadyAdsService>();
  AdsManager& ads = AdsManager::Instance();
  std::vector<bool> results;
  ads.OnRewardedAdsFinished.Subscribe([&](bool rewarded) { results.push_back(rewarded); });
  provider->ClearRequests();

  EXPECT_TRUE(ads.RewardedAdsReady());
  ads.ShowRewardedAd();
  EXPECT_EQ(ads.CurrentPlacement(), "reward");
  EXPECT_TRUE(log.Contains("rewarded show: reward"));
  // One show gives one result. Reward then close yields a single true, and the second show, closed
  // without a reward, yields false, so a grant must not carry over to the next video.
  provider->RewardedVideoRewarded.Invoke();
  provider->RewardedVideoClosed.Invoke();
  ads.ShowRewardedAd();
  provider->RewardedVideoClosed.Invoke();  // closed early this time
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(provider->Requests(), (std::vector<std::string>{"ShowRewardedVideo reward", "ShowRewardedVideo reward"}));

  // Gone with its scene service, the manager hears no more of the provider.
  World().Destroy(ads.Object());
  Step();
  // The test still holds the provider, so its signals can be fired after the manager is gone. The
  // result count staying at two shows that no listener was left behind.
  provider->RewardedVideoClosed.Invoke();
  provider->InterstitialClosed.Invoke();
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(AdsTest, ABannerIsRequestedOnlyWithANetworkAndReportedToAnalytics) {
  auto provider = Use<platform::RecordingAdsService>();
  // The controller has to exist before the banner is requested, otherwise Top_Banner_Show would
  // have no receiver to record it.
  auto& analytics = World().CreateObject("Analytics").AddComponent<AnalyticsController>();
  auto recording = std::make_shared<RecordingAnalyticsService>();
  analytics.SetServices(recording, recording, recording);
  AdsManager& ads = AdsManager::Instance();
  provider->ClearRequests();

  // With no network neither the load nor the analytics event may go out, so a banner that was not
  // requested is not counted as shown.
  platform::DeviceInfo::Current().SetNetworkReachable(false);
  ads.RequestBanner("Mos_A_Banner_Base");
  EXPECT_TRUE(provider->Requests().empty());
  EXPECT_TRUE(recording->Events().empty());

  platform::DeviceInfo::Current().SetNetworkReachable(true);
  ads.RequestBanner("Mos_A_Banner_Base");
  ads.DestroyBanner();
  // The manager adds the position Top and passes the placement on as given; it is not translated
  // to the current platform, which is the desktop here.
  EXPECT_EQ(provider->Requests(), (std::vector<std::string>{"LoadBanner Top Mos_A_Banner_Base", "DestroyBanner"}));
  ASSERT_FALSE(recording->Events().empty());
  EXPECT_EQ(recording->Events()[0].name, "Top_Banner_Show");
}

TEST_F(AdsTest, PlacementsFollowThePlatformWithDesktopNamesForTheBuiltInProvider) {
  auto& device = platform::DeviceInfo::Current();
  struct Case {
    platform::DevicePlatform platform;
    std::vector<std::string> placements;
  };
  // The names of a row stand in the order the loop asks for them: interstitial, base, relax and
  // speed banner. Platforms differ in the middle part: D, A or iOS.
  const std::vector<Case> cases = {
      {platform::DevicePlatform::Desktop,
       {"Mos_D_Int_AllLevels", "Mos_D_Banner_Base", "Mos_D_Banner_Relax", "Mos_D_Banner_Speed"}},
      {platform::DevicePlatform::Android,
       {"Mos_A_Int_AllLevels", "Mos_A_Banner_Base", "Mos_A_Banner_Relax", "Mos_A_Banner_Speed"}},
      {platform::DevicePlatform::IOS,
       {"Mos_iOS_Int_AllLevels", "Mos_iOS_Banner_Base", "Mos_iOS_Banner_Relax", "Mos_iOS_Banner_Speed"}},
  };
  for (const Case& c : cases) {
    // The same four functions are asked again after each switch, so a name remembered from the
    // first platform would fail in the second round.
    device.SetPlatform(c.platform);
    EXPECT_EQ((std::vector<std::string>{AdUnitIDs::AllLevels(), AdUnitIDs::Banner_Base(), AdUnitIDs::Banner_Relax(),
                                        AdUnitIDs::Banner_Speed()}),
              c.placements);
  }
}

}  // namespace
