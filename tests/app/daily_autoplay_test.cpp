// The bot on the daily challenges of the built-in content host: "daily:YYYY-MM-DD:N" plays
// challenge N of that day and reports it with its variant and key.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/ChallengesCommand.h"
#include "app/DailyAutoplay.h"
#include "challenges/DailyGameModeFactory.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

// Month and Play both start from these options: the content of the build folder, and a data folder
// the caller picks, so a test decides which runs share saved state.
App::Options BaseOptions(const std::filesystem::path& data) {
  App::Options options;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.dataDir = data;
  options.dataDirGiven = true;
  return options;
}

// The challenges of a month on the built-in host, as "challenges show" prints them.
nlohmann::json Month(int year, int month, const std::filesystem::path& data) {
  App::Options options = BaseOptions(data);
  options.command = App::Command::ChallengesShow;
  options.challengesYear = year;
  options.challengesMonth = month;
  std::ostringstream out, err;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void. After a failure the parse below still runs, and throws if the output is not JSON.
  EXPECT_EQ(App::RunChallengesShow(options, out, err), 0) << err.str();
  return nlohmann::json::parse(out.str());
}

// One run's output, kept twice: parsed line by line for checks of single fields, and raw so that
// two runs can be compared as a whole.
struct DailyRun {
  int exitCode = 0;
  std::vector<nlohmann::json> lines;
  std::string text;
};

// The daily panel shows the days of the current month up to today: today is the last of
// January 2027 unless a test says otherwise.
DailyRun Play(const std::string& mode, const std::filesystem::path& data, uint64_t seed = 5,
              platform::DeviceInfo::LocalDay today = {2027, 1, 31}) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  // DeviceInfo::Current() is shared by the whole process, so the date is overridden just for the
  // run and cleared again after it.
  platform::DeviceInfo::Current().SetTodayOverride(today);
  App::Options options = BaseOptions(data);
  options.command = App::Command::Autoplay;
  options.autoplayMode = mode;
  options.games = 1;
  options.seed = seed;
  std::ostringstream out;
  DailyRun run;
  run.exitCode = App::RunAutoplay(options, out).exitCode;
  platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
  run.text = out.str();
  std::istringstream in(run.text);
  // Each output line has to be a complete JSON value; a blank or plain-text line makes parse throw
  // and fails the test.
  for (std::string line; std::getline(in, line);) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

TEST(DailyAutoplay, TheModeNamesADayAndAChallenge) {
  struct Case {
    const char* mode;
    bool valid;
  };
  // The date must exist and be zero-padded: 2027 is no leap year, so 02-29 is refused, as is the
  // month written "1". Challenge numbers start at 1, and nothing may follow them.
  const Case cases[] = {{"daily:2027-01-02:1", true}, {"daily:2027-01-31:3", true}, {"daily:2027-02-29:1", false},
                        {"daily:2027-01-02:0", false}, {"daily:2027-01-02:", false}, {"daily:2027-1-02:1", false},
                        {"daily:2027-01-02:1x", false}, {"daily:1999-01-02:1", false}, {"daily:", false},
                        {"daily:2027-13-02:1", false}, {"endless", false}};
  for (const Case& c : cases) EXPECT_EQ(App::ParseDailyMode(c.mode).has_value(), c.valid) << c.mode;
  const auto choice = App::ParseDailyMode("daily:2027-01-02:3");
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->year, 2027);
  EXPECT_EQ(choice->month, 1);
  EXPECT_EQ(choice->day, 2);
  EXPECT_EQ(choice->number, 3);

  testsupport::TempDir data;
  EXPECT_EQ(Play("daily:2027-02-30:1", data.Path()).exitCode, 2) << "no such day: an unknown mode";
  // Number 9 is well formed, so the run gets past the parser and ends with 1, where an unknown
  // mode ends with 2.
  const DailyRun missing = Play("daily:2027-01-02:9", data.Path() / "b");
  EXPECT_EQ(missing.exitCode, 1) << "the day has three challenges";
  ASSERT_FALSE(missing.lines.empty());
  EXPECT_EQ(missing.lines.back()["games"], 0);
  // Only the days the daily panel shows: this month up to today.
  for (const char* unreachable : {"daily:2027-01-20:1", "daily:2026-12-31:1"}) {
    // With the 19th as today, January 20 is still to come and December 31 belongs to another
    // month. Both dates are real, hence exit code 1 and a last line counting no games.
    const DailyRun run = Play(unreachable, data.Path() / "c", 5, {2027, 1, 19});
    EXPECT_EQ(run.exitCode, 1) << unreachable;
    EXPECT_EQ(run.lines.back()["games"], 0) << unreachable;
  }
}

TEST(DailyAutoplay, TheBotPlaysAChallengeOfEveryVariantTheGameHas) {
  testsupport::TempDir data;
  const nlohmann::json month = Month(2027, 1, data.Path() / "show");
  std::set<std::string> played;
  int runs = 0;
  for (const auto& day : month["days"]) {
    for (size_t n = 0; n < day["challenges"].size(); ++n) {
      const std::string variant = day["challenges"][n]["variant"];
      // Only the first challenge of each variant is played, and variants the factory does not have
      // are passed over.
      if (played.contains(variant) || !M::DailyGameModeFactory::Has(variant)) continue;
      played.insert(variant);
      // The parser wants two-digit days and numbers from 1, while n counts from 0: day 2 with n =
      // 0 gives "daily:2027-01-02:1".
      const std::string mode = fmt::format("daily:2027-01-{:02}:{}", day["day"].get<int>(), n + 1);
      SCOPED_TRACE(mode);
      const DailyRun run = Play(mode, data.Path() / std::to_string(++runs));
      ASSERT_EQ(run.exitCode, 0) << run.text;
      // The game's own line, then the closing line with the totals.
      ASSERT_EQ(run.lines.size(), 2u) << run.text;
      const nlohmann::json& game = run.lines[0];
      EXPECT_EQ(game["event"], "game_over");
      EXPECT_EQ(game["mode"], "DailyChallenge");
      EXPECT_EQ(game["challenge"], day["challenges"][n]["key"]);
      EXPECT_TRUE(game["success"].get<bool>()) << "the generator's challenges are winnable in their time";
      EXPECT_FALSE(game["variant"].get<std::string>().empty());
      // The same seed plays the same game.
      if (runs == 1) {
        // A fresh folder keeps anything the first run saved out of the second. The whole text is
        // compared, so the output must not hold anything that differs between runs, such as the
        // data path.
        EXPECT_EQ(Play(mode, data.Path() / "again").text, run.text);
      }
    }
  }
  // Counted from the factory, so a newly supported variant must also turn up in the month or the
  // last check fails.
  size_t variants = 0;
  for (const char* gameMode : M::kDailyGameModes) variants += M::DailyGameModeFactory::Has(gameMode) ? 1 : 0;
  EXPECT_GE(variants, 4u);
  EXPECT_EQ(played.size(), variants) << "two days of the month show every variant";
}

}  // namespace
