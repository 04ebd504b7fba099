// The games service facade over the local games profile (a real SQLite file in the data
// folder) and the identifiers of SocialServicesConfig: the login streak across starts, sign-in
// and the screens, unregistered identifiers, and hostile configurations.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/device/DeviceInfo.h"
#include "platform/sdk/LocalGamesService.h"
#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "support/EngineFixture.h"

namespace {

using platform::LocalGamesService;
using Velonti::Mosaro::SocialServices::MosaroAchievements;
using Velonti::Mosaro::SocialServices::MosaroLeaderboars;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using Velonti::Mosaro::SocialServices::SocialServicesConfig;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Preferences and profile both live on file here, so a test can start the game several times and
// see what one start leaves to the next.
class LocalProfileTest : public testsupport::EngineTest {
 protected:
  // Every test begins with a started game and the file profile as provider, but Init() has not
  // been called yet; tests that need the sign-in call it themselves.
  LocalProfileTest() { Start(); }
  ~LocalProfileTest() override {
    SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
  }

  // A start of the game on the same data folder: preferences and games profile on file.
  void Start() {
    // The old manager goes first, together with its provider, before the engine under it is
    // replaced. The asset type is registered again because the restart gives a new engine, and the
    // provider is set last, on the new manager.
    SocialPlatformsManager::ResetInstance();
    Restart(/*inMemoryPreferences=*/false);
    Engine().Content().RegisterAssetType<SocialServicesConfig>();
    SocialPlatformsManager::Instance().SetProvider(LocalGamesService::OpenFile(DataDir() / LocalGamesService::kFileName));
  }
  static SocialPlatformsManager& Manager() { return SocialPlatformsManager::Instance(); }
  // Counts from 30 December 2026 and adds in whole days, so month and year carry over by
  // themselves: Day(1) is 31 December 2026, Day(2) is 1 January 2027.
  static year_month_day Day(int offset) {
    return year_month_day{sys_days(year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{30}}) +
                          std::chrono::days(offset)};
  }
  void StartOn(int offset) {
    // The order is that of a real start: new engine and manager, sign-in, then the streak check
    // with a given date instead of the clock's.
    Start();
    Manager().Init();
    Manager().CheckMarathon(Day(offset));
  }
  // Gives -1 for a key that was never written, which keeps "not stored" apart from a stored 0.
  int Prefs(const char* key) { return Engine().Prefs().GetInt(key, -1); }
  bool Unlocked(MosaroAchievements achievement) { return Manager().LoadAchievement(achievement).completed; }
};

// Follows the two conditions of the Marathon achievement, a streak of thirty days and a completed
// daily win, and shows that neither a gap nor a repeated day is counted wrongly.
TEST_F(LocalProfileTest, TheLoginStreakAcrossStartsAndMarathonInTheProfile) {
  StartOn(0);
  StartOn(1);  // the next day, across the year's end
  EXPECT_EQ(Prefs(SocialPlatformsManager::kLogedInDaysRowKey), 2);
  StartOn(1);  // the same day again
  EXPECT_EQ(Prefs(SocialPlatformsManager::kLogedInDaysRowKey), 2);
  // Puts a value other than zero in place, so that the reset after the gap can be seen.
  Engine().Prefs().SetInt(SocialPlatformsManager::kMarathonDCCompletedKey, 2);
  // The last start was on day 1, so day 2 is missing. The streak begins again at 1, counting
  // today, and the win counter falls back to 0.
  StartOn(3);  // a whole day without a start
  EXPECT_EQ(Prefs(SocialPlatformsManager::kLogedInDaysRowKey), 1);
  EXPECT_EQ(Prefs(SocialPlatformsManager::kMarathonDCCompletedKey), 0);

  // Days 4 to 32 are 29 starts on top of the streak of 1 from day 3, which makes 30. The win
  // counter is still 0, so the achievement stays locked.
  for (int day = 4; day < 33; ++day) StartOn(day);
  EXPECT_EQ(Prefs(SocialPlatformsManager::kLogedInDaysRowKey), 30);
  EXPECT_FALSE(Unlocked(MosaroAchievements::Marathon));
  // A daily win without extra time on the thirtieth day.
  Engine().Prefs().SetInt(SocialPlatformsManager::kMarathonDCCompletedKey, 1);
  // Day 32 is checked a second time. The streak stays at 30 and the win counter is now 1, so both
  // conditions hold.
  Manager().CheckMarathon(Day(32));
  EXPECT_TRUE(Unlocked(MosaroAchievements::Marathon));
  StartOn(33);
  EXPECT_TRUE(Unlocked(MosaroAchievements::Marathon));  // kept by the profile
}

TEST_F(LocalProfileTest, ADeclinedSignInStopsTheAutomaticOneTheButtonsStillOpenTheirScreens) {
  auto declining = std::make_unique<platform::RecordingGamesService>();
  declining->SetSignInAnswer(false);
  // The manager takes ownership in the next line; the raw pointer stays usable for as long as that
  // manager keeps this provider.
  platform::RecordingGamesService* games = declining.get();
  Manager().SetProvider(std::move(declining));
  Manager().Init();
  EXPECT_EQ(games->SignInRequests(), 1);
  EXPECT_TRUE(log.Contains("Social platform init"));
  EXPECT_TRUE(log.Contains("Social Authentication Callback False"));
  // The refusal is stored as 0 in the preferences. The engine is not restarted below, so the next
  // manager finds it there.
  EXPECT_EQ(Prefs(SocialPlatformsManager::kSocialServicesLoginKey), 0);

  // The next start does not ask.
  SocialPlatformsManager::ResetInstance();
  // The reset has ended the first provider, so games must be pointed at the new one before it is
  // used again.
  auto again = std::make_unique<platform::RecordingGamesService>();
  games = again.get();
  games->SetSignInAnswer(false);
  Manager().SetProvider(std::move(again));
  Manager().Init();
  EXPECT_EQ(games->SignInRequests(), 0);

  // The achievements button asks, and opens the screen whatever the answer.
  Manager().ShowAchievementsUI();
  EXPECT_EQ(games->SignInRequests(), 1);
  EXPECT_EQ(games->AchievementsShown(), 1);
  // A sign-in that succeeds switches the automatic one back on.
  games->SetSignInAnswer(true);
  // The second request to this provider: the achievements button made the first, which was
  // refused. Accepted now, it stores 1, and the third button press finds the player signed in, so
  // the count stays at 2.
  Manager().ShowLeaderboardUI();
  EXPECT_EQ(games->LeaderboardsShown(), 1);
  EXPECT_EQ(Prefs(SocialPlatformsManager::kSocialServicesLoginKey), 1);
  Manager().ShowLeaderboardUI();  // signed in: no second question
  EXPECT_EQ(games->SignInRequests(), 2);
  EXPECT_EQ(games->LeaderboardsShown(), 2);
}

TEST_F(LocalProfileTest, TheSignInLogsWhatTheProfileHolds) {
  // Reported before any Init(). The profile file takes the progress all the same, and the new
  // start below reads it back.
  Manager().SendAchievementProgress(MosaroAchievements::Nimble, 100.0);
  Manager().SendAchievementProgress(MosaroAchievements::AstroLogical, 30.0);
  Start();
  Manager().Init();
  EXPECT_TRUE(log.Contains("Social Authentication Callback True"));
  EXPECT_TRUE(log.Contains("Got 2 achievement instances"));
  // Completion follows from the percentage: 30 is listed as False, 100 as True.
  EXPECT_TRUE(log.Contains("My achievements:\n\tAstroLogical 30 False"));
  EXPECT_TRUE(log.Contains("\tNimble 100 True"));
}

TEST_F(LocalProfileTest, EachPlatformReportsUnderItsOwnIdentifier) {
  // Entries may name their value by text or by number. The leaderboard has no IosID on purpose, to
  // show what a missing identifier gives.
  WriteContent("SocialServicesConfig.json", R"({"type": "SocialServicesConfig",
    "Achievements": [{"Achievement": "Nimble", "AndroidID": "CgkA", "IosID": "ios.nimble", "DesktopID": "desk.nimble"},
                     {"Achievement": 20, "DesktopID": "bronze", "GoalInSteps": 3}],
    "Leaderboards": [{"Leaderboar": 1, "AndroidID": "CgkB", "DesktopID": "desk.cleared"}]})");
  struct Case {
    platform::DevicePlatform device;
    const char* nimble;
    const char* cleared;
  };
  for (const Case& c : {Case{platform::DevicePlatform::Desktop, "desk.nimble", "desk.cleared"},
                        Case{platform::DevicePlatform::Android, "CgkA", "CgkB"},
                        Case{platform::DevicePlatform::IOS, "ios.nimble", ""}}) {
    // The identifier is picked at lookup, so one loaded configuration serves all three platforms.
    // A missing identifier and an achievement without an entry both come back as an empty text.
    platform::DeviceInfo::Current().SetPlatform(c.device);
    EXPECT_EQ(Manager().GetAchievementID(MosaroAchievements::Nimble), c.nimble);
    EXPECT_EQ(Manager().GetLeaderboarID(MosaroLeaderboars::PuzzlesСleared), c.cleared);
    EXPECT_EQ(Manager().GetAchievementID(MosaroAchievements::Consistency), "");
  }
  platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);

  // On the desktop the reports reach the profile; a value the content leaves out is only logged.
  Manager().SendAchievementProgress(MosaroAchievements::Nimble, 100.0);
  Manager().SendAchievementProgress(MosaroAchievements::Consistency, 100.0);
  Manager().SendLeaderboardScore(MosaroLeaderboars::PuzzlesСleared, 12);
  Manager().SendLeaderboardScore(MosaroLeaderboars::DashModeHighScore, 12);
  EXPECT_TRUE(Unlocked(MosaroAchievements::Nimble));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Achievement Consistency not registered"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Leaderboard DashModeHighScore not registered"));
  // The best score may be absent, so its presence is asserted before the next line reads through
  // it.
  ASSERT_TRUE(Manager().LoadBestScore(MosaroLeaderboars::PuzzlesСleared));
  EXPECT_EQ(Manager().LoadBestScore(MosaroLeaderboars::PuzzlesСleared)->score, 12);
  EXPECT_TRUE(Manager().LoadTopScores(MosaroLeaderboars::DashModeHighScore).empty());
}

TEST_F(LocalProfileTest, TheStepGoalOfTheContentCompletesAnIncrementalAchievement) {
  WriteContent("SocialServicesConfig.json", R"({"type": "SocialServicesConfig",
    "Achievements": [{"Achievement": "GoForTheBronze", "DesktopID": "bronze", "GoalInSteps": 3}]})");
  auto service = LocalGamesService::OpenFile(DataDir() / "goals.sqlite");
  // The service counts steps by identifier, so the goal from the content is handed over under
  // "bronze", the desktop identifier the manager will report with. This has to happen before the
  // service is moved into the manager.
  service->SetStepGoals({{"bronze", SocialServicesConfig::Instance().Find(MosaroAchievements::GoForTheBronze)->GoalInSteps}});
  Manager().SetProvider(std::move(service));
  std::vector<MosaroAchievements> toasts;
  Manager().OnAchievementUnlocked.Subscribe([&](MosaroAchievements a) { toasts.push_back(a); });
  Manager().IncrementAchievementProgress(MosaroAchievements::GoForTheBronze, 2);
  EXPECT_EQ(Manager().LoadAchievement(MosaroAchievements::GoForTheBronze).steps, 2);
  EXPECT_TRUE(toasts.empty());
  // 2 + 2 = 4 steps pass the goal of 3, so overshooting completes it as well. The unlock is
  // announced once, and the first call, at 2 of 3, announced nothing.
  Manager().IncrementAchievementProgress(MosaroAchievements::GoForTheBronze, 2);
  EXPECT_EQ(toasts, std::vector<MosaroAchievements>{MosaroAchievements::GoForTheBronze});
  EXPECT_EQ(Manager().LoadAchievement(MosaroAchievements::GoForTheBronze).goalInSteps, 3);
}

TEST_F(LocalProfileTest, HostileConfigurationsLeaveOutTheirBadEntries) {
  struct Case {
    const char* json;
    size_t achievements;  // entries kept
    size_t leaderboards;
  };
  // A missing list or one of the wrong type keeps the defaults, 23 achievements and 3
  // leaderboards, while an empty list is taken at its word and gives none. In the mixed case bad
  // entries drop out one by one. The kept leaderboard is written with the Cyrillic letter U+0421,
  // as in the enumerator; the look-alike with a Latin C is a different name.
  const Case cases[] = {
      {R"({"type": "SocialServicesConfig"})", 23, 3},  // nothing given: the defaults
      {R"({"type": "SocialServicesConfig", "Achievements": 5, "Leaderboards": "x"})", 23, 3},
      {R"({"type": "SocialServicesConfig", "Achievements": [], "Leaderboards": []})", 0, 0},
      {R"({"type": "SocialServicesConfig", "Achievements": [1, null, "Nimble", [], {"Achievement": "NoSuch"},
          {"Achievement": 23}, {"Achievement": -1}, {"Achievement": 1.5}, {"Achievement": "Nimble", "DesktopID": 7},
          {"Achievement": "Nimble", "GoalInSteps": -2}, {"Achievement": "Nimble", "GoalInSteps": 1e12},
          {"Achievement": "Nimble", "GoalInSteps": "10"}, {"Achievement": "Nimble", "AndroidID": null}],
         "Leaderboards": [{"Leaderboar": "PuzzlesCleared"}, {"Leaderboar": 3}, {"Leaderboar": "Puzzles\u0421leared"}]})",
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The configuration is read once per engine, so each case needs a fresh one, with its file
    // written before Instance() loads it.
    Restart();
    WriteContent("SocialServicesConfig.json", c.json);
    Engine().Content().RegisterAssetType<SocialServicesConfig>();
    const SocialServicesConfig& config = SocialServicesConfig::Instance();
    EXPECT_EQ(config.Achievements.size(), c.achievements);
    EXPECT_EQ(config.Leaderboards.size(), c.leaderboards);
  }
}

}  // namespace
