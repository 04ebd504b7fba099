/*
 * Publishing generates two files for each month, writes them under the output folder and adds the
 * bundle files read from the content. Showing goes the other way: it sets up a game on a simulated
 * engine, lets MonthChallengesInfo load one month and prints what it then holds as one line of
 * JSON. Both send their reason to err and return 1 on failure. A publish that fails half way
 * leaves the files written so far in place.
 */
#include "app/ChallengesCommand.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include "app/DailyAutoplay.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "challenges/MonthChallengesInfo.h"
#include "challenges/AssetBundlesLoader.h"
#include "challenges/MonthGenerator.h"
#include "challenges/ServedBundles.h"
#include "platform/base/LogCapture.h"
#include "platform/content/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/AtomicFile.h"

namespace Velonti::Mosaro::App {

namespace {

// Real seconds a month may take to load (the network's own time-outs end it sooner).
constexpr double kShowTimeoutSeconds = 90.0;

// ordered_json keeps keys in the order they are added, so the order of these assignments is the
// order printed.
nlohmann::ordered_json BadgeJson(const MonthBadge& badge) {
  nlohmann::ordered_json j;
  j["key"] = badge.Key;
  j["coins_needed"] = badge.CoinsNeeded;
  j["earned"] = badge.Earned;
  return j;
}

nlohmann::ordered_json DayJson(const DailyInfo& day) {
  nlohmann::ordered_json j;
  // The day number is taken in UTC, the same way RunChallengesShow compares it with options.day,
  // so the number printed is the one that --day selects.
  j["day"] = DateTimeHelper::UtcDay(day.CalendarDate()).day;
  j["date_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(day.CalendarDate().time_since_epoch()).count();
  j["day_bonus_coins"] = day.DayBonusCoins;
  j["challenges"] = nlohmann::ordered_json::array();
  for (const DailyChallengeInfo& c : day.Challenges) {
    nlohmann::ordered_json cj;
    cj["key"] = c.Key;
    cj["variant"] = c.Data.GameMode;
    cj["difficulty"] = c.Difficulty;
    cj["coins"] = c.Coins;
    cj["completed"] = c.Completed;
    cj["levels"] = c.Data.PuzzleArrangement();
    cj["time_limit"] = c.Data.timeToComplete;
    cj["chain_size"] = c.Data.chainSize;
    cj["bundle"] = c.Data.AssetBundle;
    j["challenges"].push_back(std::move(cj));
  }
  return j;
}

}  // namespace

int RunChallengesPublish(const Options& options, std::ostream& out, std::ostream& err) {
  platform::Resources content(options.contentDir);
  std::string error;
  const std::optional<MonthGenerator> generator = MonthGenerator::FromContent(content, error);
  if (!generator) {
    err << "The month generator cannot start: " << error << "\n";
    return 1;
  }
  int year = options.challengesYear;
  int month = options.challengesMonth;
  for (int i = 0; i < options.months; ++i) {
    // Running past the last year is no error: five months from 2099-11 write two months, then the
    // bundles, and the result is still 0.
    if (year > 2099) break;  // the host's paths name years 2000 to 2099
    // The contents of both files are made before either is written.
    const std::pair<std::string, std::string> files[] = {
        {MonthChallengesInfo::SettingsPath(year, month), generator->SettingsFile(year, month)},
        {MonthChallengesInfo::ChallengesPath(year, month), generator->ChallengesFile(year, month)},
    };
    for (const auto& [path, bytes] : files) {
      if (!platform::WriteFileAtomically(options.outDir / path, bytes)) {
        err << "Cannot write " << (options.outDir / path).string() << "\n";
        return 1;
      }
      // A path is printed only after its file has been written, so the lines in out name just the
      // files that were made.
      out << path << "\n";
    }
    // After 2024-12 the month becomes 13, which turns into month 1 of 2025.
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  // The bundles the challenges name, as the built-in host serves them.
  for (const std::string& name : ServedBundleFiles(content)) {
    // The file keeps its name but changes folder: it is read from kServedBundlesFolder and written
    // under the loader's kBundlesFolder.
    const std::string path = std::string(AssetBundlesLoader::kBundlesFolder) + "/" + name;
    const auto bytes = content.LoadBytes(std::string(kServedBundlesFolder) + "/" + name);
    // The test for missing bytes comes first, so *bytes is reached only when there is content to
    // write.
    if (!bytes || !platform::WriteFileAtomically(options.outDir / path, *bytes)) {
      err << "Cannot write " << (options.outDir / path).string() << "\n";
      return 1;
    }
    out << path << "\n";
  }
  return 0;
}

int RunChallengesShow(const Options& options, std::ostream& out, std::ostream& err) {
  // Declared before the engine and therefore destroyed after it, so the data folder outlives the
  // engine made with it.
  RunDataFolder data(options, "challenges");
  platform::ManualTimeSource* time = nullptr;
  std::unique_ptr<platform::Engine> engine = MakeSimulatedEngine(options, data, time, {1280, 720}, /*inMemoryPreferences=*/true);
  SetUpGame(*engine);
  // The capture starts before the load, so that errors logged on the way can be quoted in the
  // message below.
  platform::log::LogCapture log;
  {
    MonthChallengesInfo& info = MonthChallengesInfo::Instance();
    const TimePoint date = DateTimeHelper::LocalTime(options.challengesYear, options.challengesMonth, 1, 12);
    if (!LoadMonth(*engine, *time, date, kShowTimeoutSeconds)) {
      err << "The month did not load in time\n";
      return 1;
    }
    // A load that ends in time may still have brought no days or no settings, so this is tested
    // apart from the time-out.
    if (info.DailyInfos.empty() || !info.MonthSettings) {
      std::string why;
      for (const auto& line : log.Lines()) {
        if (line.level == platform::log::Level::Error) why += (why.empty() ? "" : "; ") + line.text;
      }
      err << fmt::format("The month {:04}-{:02} cannot be loaded from {}: {}\n", options.challengesYear, options.challengesMonth,
                         engine->Host().Describe(), why.empty() ? "it has no days" : why);
      return 1;
    }
    const MonthChallengeSettings& settings = *info.MonthSettings;
    nlohmann::ordered_json j;
    j["month"] = fmt::format("{:04}-{:02}", options.challengesYear, options.challengesMonth);
    j["maximum_coins"] = settings.MaximumCoins;
    j["earned_coins"] = settings.EarnedCoins();
    j["badges"] = nlohmann::ordered_json::array();
    for (const MonthBadge& badge : settings.Badges) j["badges"].push_back(BadgeJson(badge));
    // The diamond badge is kept outside Badges and is added last, so it is the final element of
    // the array.
    j["badges"].push_back(BadgeJson(settings.DiamondBadge));
    j["days"] = nlohmann::ordered_json::array();
    for (const DailyInfo& day : info.DailyInfos) {
      // A day the month does not have, such as 31 in April, leaves "days" empty and is not an
      // error.
      if (options.day && DateTimeHelper::UtcDay(day.CalendarDate()).day != *options.day) continue;
      j["days"].push_back(DayJson(day));
    }
    out << j.dump() << "\n";
  }
  TearDownGame(*engine);
  return 0;
}

}  // namespace Velonti::Mosaro::App
