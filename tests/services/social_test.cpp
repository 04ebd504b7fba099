/*
 * Drives the SocialPlatformsManager singleton through a provider that the fixture installs, and
 * checks both what reaches the provider and what is logged. The manager turns an enumerator into
 * an identifier, passes the report on and logs the result when the provider's callback comes. The
 * recording provider answers at once, while DecliningService holds the callbacks until the test
 * calls them. The manager owns its provider, so a raw pointer to one is good only until the
 * provider is replaced or the instance is reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/MosaroAchievements.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/EngineFixture.h"

namespace {

using platform::RecordingGamesService;
using Velonti::Mosaro::SocialServices::MosaroAchievements;
using Velonti::Mosaro::SocialServices::MosaroLeaderboars;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using Velonti::Mosaro::SocialServices::ToString;
using GamesKind = RecordingGamesService::Report::Kind;
using Report = RecordingGamesService::Report;

class SocialTest : public testsupport::EngineTest {
 protected:
  SocialTest() {
    auto service = std::make_unique<RecordingGamesService>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards.
    games = service.get();
    Manager().SetProvider(std::move(service));
  }
  // The instance is shared by the whole process; without the reset the next test would meet this
  // one's provider and reports.
  ~SocialTest() override { SocialPlatformsManager::ResetInstance(); }
  static SocialPlatformsManager& Manager() { return SocialPlatformsManager::Instance(); }

  RecordingGamesService* games = nullptr;
};

TEST(SocialNamesTest, NamesFollowTheValuesAndUseTheCyrillicEs) {
  EXPECT_EQ(ToString(MosaroAchievements::Consistency), "Consistency");
  EXPECT_EQ(ToString(MosaroAchievements::LightningMatch), "LightningMatch");
  EXPECT_EQ(ToString(MosaroAchievements::ForcedPerspective), "ForcedPerspective");
  EXPECT_EQ(ToString(MosaroAchievements::AstroLogical), "AstroLogical");
  EXPECT_EQ(ToString(MosaroAchievements::NightOwl), "NightOwl");
  EXPECT_EQ(ToString(MosaroAchievements::GoForTheGold), "GoForTheGold");
  // Pins the number of the last name checked here. The values 23 and -1 below have no name and
  // give an empty string instead of failing.
  EXPECT_EQ(static_cast<int>(MosaroAchievements::GoForTheGold), 22);
  EXPECT_EQ(ToString(static_cast<MosaroAchievements>(23)), "");
  EXPECT_EQ(ToString(static_cast<MosaroAchievements>(-1)), "");

  EXPECT_EQ(ToString(MosaroLeaderboars::DashModeHighScore), "DashModeHighScore");
  // D0 A1 is the UTF-8 form of the Cyrillic Es (U+0421), which looks like a Latin C. The escape
  // ends where it should because the letter after it, l here and h below, is no hexadecimal digit.
  EXPECT_EQ(ToString(MosaroLeaderboars::PuzzlesСleared), "Puzzles\xD0\xA1leared");
  EXPECT_EQ(ToString(MosaroLeaderboars::LongestSpeedСhain), "LongestSpeed\xD0\xA1hain");
  EXPECT_EQ(ToString(static_cast<MosaroLeaderboars>(3)), "");
}

// Without a configuration from the content every value has its own name as the desktop
// identifier (the leaderboards' with a Latin C).
TEST_F(SocialTest, ReportsReachTheProviderUnderTheDesktopIdentifiers) {
  Manager().SendAchievementProgress(MosaroAchievements::AstroLogical, 37.5);
  Manager().IncrementAchievementProgress(MosaroAchievements::TimeTileTiger, 12);
  // Five thousand million is more than 32 bits can hold (4,294,967,295 at most), so a score
  // narrowed on its way would show up in the comparison.
  Manager().SendLeaderboardScore(MosaroLeaderboars::LongestSpeedСhain, 5'000'000'000);

  // The third field carries the progress and the fourth the steps or the score; the one a kind
  // does not use stays 0.
  EXPECT_EQ(games->Reports(), (std::vector<Report>{
                                  {GamesKind::Progress, "AstroLogical", 37.5, 0},
                                  {GamesKind::Steps, "TimeTileTiger", 0.0, 12},
                                  {GamesKind::Score, "LongestSpeedChain", 0.0, 5'000'000'000},
                              }));
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "onProgressReported True"));
  // The log line has the enumerator's own name with the Cyrillic letter, unlike the identifier
  // sent to the provider above.
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "Report score to LongestSpeed\xD0\xA1hain -> 5000000000"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "onScoreReported True"));
}

// A provider that answers later, and says no.
class DecliningService final : public platform::GamesService {
 public:
  // Public so that the test can take the callbacks out and answer them at a time of its choice.
  std::vector<ResultCallback> pending;
  bool IsSignedIn() const override { return false; }
  void SignIn(ResultCallback onResult) override { pending.push_back(std::move(onResult)); }
  void ReportProgress(const std::string&, double, ResultCallback onResult) override {
    pending.push_back(std::move(onResult));
  }
  // Steps come without a callback, so there is nothing to hold back.
  void IncrementSteps(const std::string&, int) override {}
  void ReportScore(const std::string&, int64_t, ResultCallback onResult) override {
    pending.push_back(std::move(onResult));
  }
  void ShowAchievements() override {}
  void ShowLeaderboards() override {}
};

TEST_F(SocialTest, ResultsThatArriveLaterAreLoggedAsTheyCome) {
  auto service = std::make_unique<DecliningService>();
  DecliningService* declining = service.get();
  Manager().SetProvider(std::move(service));
  Manager().SendAchievementProgress(MosaroAchievements::Nimble, 100.0);
  Manager().SendLeaderboardScore(MosaroLeaderboars::DashModeHighScore, 42);
  // The result line has to wait for the callback, while the score's own line is written as soon as
  // it is sent.
  EXPECT_FALSE(log.Contains("onProgressReported"));
  EXPECT_TRUE(log.Contains("Report score to DashModeHighScore -> 42"));

  // The manager is long gone when the answers come: they only log.
  auto pending = std::move(declining->pending);
  SocialPlatformsManager::ResetInstance();
  ASSERT_EQ(pending.size(), 2u);
  for (auto& answer : pending) answer(false);
  EXPECT_TRUE(log.Contains("onProgressReported False"));
  EXPECT_TRUE(log.Contains("onScoreReported False"));
}

TEST_F(SocialTest, ValuesWithoutAnIdentifierAreLoggedAndNotSent) {
  Manager().SendAchievementProgress(static_cast<MosaroAchievements>(40), 100.0);
  Manager().IncrementAchievementProgress(static_cast<MosaroAchievements>(41), 1);
  Manager().SendLeaderboardScore(static_cast<MosaroLeaderboars>(7), 5);
  EXPECT_TRUE(games->Reports().empty());
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Achievement 40 not registered"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Achievement 41 not registered"));
  // With no name to show, the log falls back to the number, and this line is written even though
  // the score is not sent.
  EXPECT_TRUE(log.Contains("Report score to 7 -> 5"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Leaderboard 7 not registered"));
}

TEST_F(SocialTest, ResettingTheInstanceStartsAFreshRecordingProvider) {
  Manager().SendAchievementProgress(MosaroAchievements::Marathon, 100.0);
  ASSERT_EQ(games->Reports().size(), 1u);
  SocialPlatformsManager::ResetInstance();
  // Manager() makes a new instance here. Its provider has to be asked for anew, since `games`
  // pointed into the old one; the cast gives null if the default is of another type.
  auto* fresh = dynamic_cast<RecordingGamesService*>(&Manager().Provider());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Reports().empty());
  EXPECT_THROW(Manager().SetProvider(nullptr), std::invalid_argument);
}

}  // namespace
