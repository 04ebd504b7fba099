// The login streak behind the Marathon achievement: days in a row with the application started,
// restarted by a day without a start, reported at thirty days with a daily win since it began.
#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <memory>
#include <string>

#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/EngineFixture.h"

namespace {

using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using std::chrono::sys_days;
using std::chrono::year_month_day;

class LoginStreakTest : public testsupport::EngineTest {
 protected:
  LoginStreakTest() {
    auto service = std::make_unique<platform::RecordingGamesService>();
    games = service.get();
    SocialPlatformsManager::Instance().SetProvider(std::move(service));
  }
  ~LoginStreakTest() override { SocialPlatformsManager::ResetInstance(); }

  static year_month_day Day(int offset) {
    return year_month_day{sys_days(year_month_day{std::chrono::year{2026}, std::chrono::February, std::chrono::day{20}}) +
                          std::chrono::days(offset)};
  }
  void StartOn(int offset) { SocialPlatformsManager::Instance().CheckMarathon(Day(offset)); }
  int Row() { return Engine().Prefs().GetInt(SocialPlatformsManager::kLogedInDaysRowKey, -1); }
  int MarathonReports() const {
    int count = 0;
    for (const auto& report : games->Reports()) count += report.id == "Marathon" && report.progress == 100.0;
    return count;
  }

  platform::RecordingGamesService* games = nullptr;
};

TEST_F(LoginStreakTest, ConsecutiveDaysCountSameDayKeepsAGapRestarts) {
  StartOn(0);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Engine().Prefs().GetString(SocialPlatformsManager::kLastLogInDayKey), "02/20/2026 00:00:00");
  StartOn(1);
  EXPECT_EQ(Row(), 2);
  StartOn(1);
  EXPECT_EQ(Row(), 2);
  StartOn(8);  // 28 February, after days without a start
  EXPECT_EQ(Row(), 1);
  StartOn(9);  // 1 March: the next day across the month's end
  EXPECT_EQ(Row(), 2);

  Engine().Prefs().SetInt(SocialPlatformsManager::kMarathonDCCompletedKey, 3);
  StartOn(11);  // a whole day without a start
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Engine().Prefs().GetInt(SocialPlatformsManager::kMarathonDCCompletedKey, -1), 0);
}

TEST_F(LoginStreakTest, ThirtyDaysReportMarathonOnlyWithADailyWin) {
  for (int day = 0; day < 30; ++day) StartOn(day);
  EXPECT_EQ(Row(), 30);
  EXPECT_EQ(MarathonReports(), 0);
  // The next daily win without extra time counts it and checks again (same day).
  Engine().Prefs().SetInt(SocialPlatformsManager::kMarathonDCCompletedKey, 1);
  StartOn(29);
  EXPECT_EQ(MarathonReports(), 1);
  EXPECT_EQ(Row(), 30);
}

TEST_F(LoginStreakTest, AStreakStoredAtTheIntegerLimitsStaysInRange) {
  for (const int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(stored);
    StartOn(0);
    Engine().Prefs().SetInt(SocialPlatformsManager::kLogedInDaysRowKey, stored);
    StartOn(1);
    EXPECT_EQ(Row(), stored > 0 ? 1'000'000 : 1);
    Engine().Prefs().DeleteKey(SocialPlatformsManager::kLastLogInDayKey);
  }
}

TEST_F(LoginStreakTest, AStoredDayThatIsNoDateRestartsTheStreak) {
  Engine().Prefs().SetString(SocialPlatformsManager::kLastLogInDayKey, "yesterday-ish");
  Engine().Prefs().SetInt(SocialPlatformsManager::kLogedInDaysRowKey, 12);
  StartOn(0);
  EXPECT_EQ(Row(), 1);
  EXPECT_TRUE(log.Contains("is not a date"));
  EXPECT_EQ(SocialPlatformsManager::ParseLogInDay(SocialPlatformsManager::FormatLogInDay(Day(5))), Day(5));
}

}  // namespace
