// The daily challenges the built-in content host makes, played by the bot: every challenge of
// one generated month is won within its time (the generator's puzzles, copies and limits are
// made for it), and a soak plays one challenge of every variant of next month, which must end,
// won or lost, without an error.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/DailyAutoplay.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/GameModesController.h"
#include "platform/base/LogCapture.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

// A bot on the built content with the month of the local date loaded from the built-in host.
class DailyMonthRun {
 public:
  DailyMonthRun(const std::string& tool, int year, int month) {
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    options_.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options_.seed = 3;
    data_ = std::make_unique<App::RunDataFolder>(options_, tool);
    engine_ = App::MakeSimulatedEngine(options_, *data_, time_, {1280, 720}, true);
    App::SetUpGame(*engine_);
    bot_ = std::make_unique<App::AutoplayBot>(*engine_, *time_, App::AutoplaySettings{0.5f, 30});
    loaded_ = App::LoadMonth(*engine_, *time_, M::DateTimeHelper::LocalTime(year, month, 1, 12), 60.0);
  }
  ~DailyMonthRun() {
    bot_->Finish();
    M::GameModesController::Instance().ModeInfo.Reset();
  }

  bool Loaded() const { return loaded_; }
  // Plays the challenge of the day; the configuration lives as long as the run.
  App::GameReport Play(const M::DailyInfo& day, const M::DailyChallengeInfo& challenge, M::DailyChallengeType& type) {
    infos_.push_back(M::MonthChallengesInfo::Instance().GetGameInfo(challenge));
    M::DailyGameModeInfo* info = infos_.back().get();
    if (!info) {
      ADD_FAILURE() << challenge.Key << " cannot be played";
      return {};
    }
    type = info->Type();
    M::GameModesController::Instance().DailyChallangesDate = day.CalendarDate();
    try {
      return bot_->PlayGame(*info, std::nullopt);
    } catch (const std::exception& e) {
      ADD_FAILURE() << challenge.Key << " (" << App::DailyVariantName(type) << "): " << e.what();
      return {};
    }
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : log_.Lines()) {
      if (line.level == platform::log::Level::Error) errors.push_back(line.text);
    }
    return errors;
  }

 private:
  App::Options options_;
  std::unique_ptr<App::RunDataFolder> data_;
  platform::ManualTimeSource* time_ = nullptr;
  std::unique_ptr<platform::Engine> engine_;
  platform::log::LogCapture log_;
  std::unique_ptr<App::AutoplayBot> bot_;
  std::vector<std::unique_ptr<M::DailyGameModeInfo>> infos_;
  bool loaded_ = false;
};

TEST(DailyMonth, EveryChallengeOfAGeneratedMonthIsWonInItsTime) {
#ifdef MOSARO_SANITIZED_BUILD
  GTEST_SKIP() << "the normal build plays the whole month; the sanitizer build plays the soak";
#endif
  // February: 28 days of three challenges, every variant more than once.
  DailyMonthRun run("every-challenge", 2027, 2);
  ASSERT_TRUE(run.Loaded());
  const auto& days = M::MonthChallengesInfo::Instance().DailyInfos;
  ASSERT_EQ(days.size(), 28u);
  std::map<M::DailyChallengeType, int> variants;
  int lost = 0;
  for (const M::DailyInfo& day : days) {
    for (const M::DailyChallengeInfo& challenge : day.Challenges) {
      M::DailyChallengeType type{};
      const App::GameReport report = run.Play(day, challenge, type);
      EXPECT_TRUE(report.gameOver && report.success) << challenge.Key << " (" << App::DailyVariantName(type) << ") was lost";
      lost += report.success ? 0 : 1;
      ++variants[type];
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(variants.size(), 6u);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
}

TEST(DailyMonth, OneChallengeOfEveryVariantOfNextMonthEndsCleanly) {
  const M::CalendarDay today = M::DateTimeHelper::LocalDay(M::DateTimeHelper::Now());
  const int year = today.month == 12 ? today.year + 1 : today.year;
  const int month = today.month == 12 ? 1 : today.month + 1;
  SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
  DailyMonthRun run("daily-soak", year, month);
  ASSERT_TRUE(run.Loaded());
  const auto& days = M::MonthChallengesInfo::Instance().DailyInfos;
  ASSERT_FALSE(days.empty());
  std::set<std::string> played;
  for (const M::DailyInfo& day : days) {
    for (const M::DailyChallengeInfo& challenge : day.Challenges) {
      if (!played.insert(challenge.Data.GameMode).second) continue;
      M::DailyChallengeType type{};
      const App::GameReport report = run.Play(day, challenge, type);
      EXPECT_TRUE(report.gameOver) << challenge.Key << " (" << App::DailyVariantName(type) << ") did not end";
    }
  }
  EXPECT_EQ(played.size(), 6u) << "every variant within the month";
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
}

}  // namespace
