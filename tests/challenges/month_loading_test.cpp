// Loading a month: from the host, from the caches, and every fault of either.
#include <gtest/gtest.h>

#include <filesystem>

#include "challenges/MonthFixture.h"
#include "platform/storage/Base64.h"

namespace {

using namespace Velonti::Mosaro;
using challengetest::kChallengesPath;
using challengetest::kSettingsPath;
namespace fs = std::filesystem;

// Follows a month from the host into memory and the two caches: mchd holds one settings file for
// the month, mchi one file for each day. A load takes what the caches can give and downloads the
// rest, so the tests count the server's requests to see which way was taken. To imitate a later
// run they call Restart, clear holder and only then load again, with cache files removed, aged or
// damaged in between. The remaining tests serve faulty answers, or start and stop loads that
// overlap.
class MonthLoading : public challengetest::MonthTest {
 protected:
  size_t CacheFiles(const char* folder) { return Engine().Data().List(folder).size(); }
  void SetWriteTime(const std::string& relative, TimePoint when) {
    // last_write_time works in the file clock, so the system clock time has to be converted first.
    fs::last_write_time(DataDir() / relative, std::chrono::file_clock::from_sys(when));
  }
};

TEST_F(MonthLoading, AFirstLoadDownloadsBothFilesAndCachesThem) {
  ASSERT_TRUE(Load(March()));
  // One request for the settings and one for the challenges.
  EXPECT_EQ(server.Requests(), 2);
  ASSERT_EQ(Info().DailyInfos.size(), 2u);
  ASSERT_TRUE(Info().MonthSettings);
  EXPECT_EQ(Info().MonthSettings->MaximumCoins, 100);
  EXPECT_TRUE(Info().forceLoadFromServer);
  EXPECT_EQ(Info().Month, March());
  const nlohmann::json settings = Cache("mchd/32021.mchd");
  EXPECT_EQ(settings["MaximumCoins"], 100);
  // The cache is written from the parsed record and is not a copy of the download, so keys that
  // the record doesn't know are gone.
  EXPECT_FALSE(settings.contains("unknownKey"));
  const nlohmann::json day = Cache("mchi/1614556800000.mchi");
  EXPECT_EQ(day["Date"], "/Date(1614556800000)/");
  EXPECT_EQ(day["Challenges"][1]["Key"], "d1b");
  EXPECT_TRUE(DataExists("mchi/1614643200000.mchi"));
  // The cache is Base64 of the JSON text.
  EXPECT_TRUE(platform::Base64Decode(*Engine().Data().Read("mchd/32021.mchd")));

  ASSERT_NE(Info().GetDailyInfo(2), nullptr);
  EXPECT_EQ(Info().GetDailyInfo(2)->Challenges[0].Key, "d2a");
  EXPECT_EQ(Info().GetDailyInfo(3), nullptr);
  // The match is on the exact instant of UTC midnight: one millisecond later counts as no
  // challenge.
  EXPECT_TRUE(Info().HasDailyChallengeOnDate(TimePoint{} + std::chrono::milliseconds(1614556800000)));
  EXPECT_FALSE(Info().HasDailyChallengeOnDate(TimePoint{} + std::chrono::milliseconds(1614556800001)));
}

TEST_F(MonthLoading, TheMonthAlreadyLoadedDoesNoWork) {
  ASSERT_TRUE(Load(March()));
  // Without the folders, a cache read would find nothing and a new write would be seen, so this
  // leaves the month in memory as the only source.
  fs::remove_all(DataDir() / "mchd");
  fs::remove_all(DataDir() / "mchi");
  // Another day and hour of March, because the loaded month is recognised by its year and month
  // and not by the exact time.
  ASSERT_TRUE(Load(DateTimeHelper::LocalTime(2021, 3, 2, 9)));
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_FALSE(fs::exists(DataDir() / "mchd"));
  EXPECT_FALSE(fs::exists(DataDir() / "mchi"));
}

TEST_F(MonthLoading, ALaterRunLoadsFromTheCachesWithoutTheNetwork) {
  ASSERT_TRUE(Load(March()));
  Restart();
  holder = nullptr;
  // With no server to ask, the load can succeed only from the caches.
  server.Stop();
  ASSERT_TRUE(Load(March()));
  EXPECT_FALSE(Info().forceLoadFromServer);
  EXPECT_EQ(Info().DailyInfos.size(), 2u);
  EXPECT_EQ(Info().MonthSettings->MaximumCoins, 100);
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

TEST_F(MonthLoading, SettingsWithoutDayFilesDownloadTheChallenges) {
  ASSERT_TRUE(Load(March()));
  Restart();
  holder = nullptr;
  fs::remove_all(DataDir() / "mchi");
  const int before = server.Requests();
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(server.Requests(), before + 1);  // the challenges only
  EXPECT_EQ(Info().DailyInfos.size(), 2u);
  EXPECT_EQ(CacheFiles("mchi"), 2u);
}

TEST_F(MonthLoading, DayFilesWithoutSettingsDownloadBothAndRewriteTheDays) {
  ASSERT_TRUE(Load(March()));
  // Leaves a mark that the host's copy lacks, so that a day file kept from before can be told from
  // a rewritten one.
  Info().MarkChallengeAsCompleted("d1a", Engine().Data());
  ASSERT_EQ(Cache("mchi/1614556800000.mchi")["Challenges"][0]["Completed"], true);
  Restart();
  holder = nullptr;
  fs::remove(DataDir() / "mchd/32021.mchd");
  const int before = server.Requests();
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(server.Requests(), before + 2);
  // Progress in the day files doesn't outlive the loss of the settings file: the downloaded days
  // replace them, and the completion is gone.
  EXPECT_EQ(Cache("mchi/1614556800000.mchi")["Challenges"][0]["Completed"], false);
  EXPECT_FALSE(Info().DailyInfos[0].Challenges[0].Completed);
}

TEST_F(MonthLoading, ASettingsCacheWrittenUntilTheFifthOfApril2017IsIgnored) {
  ASSERT_TRUE(Load(March()));
  const TimePoint boundary = Info().minSettingsDate;
  EXPECT_EQ(DateTimeHelper::UtcDay(boundary), (CalendarDay{2017, 4, 5}));
  // The limit itself is still too old and costs both downloads; one second later the cache is used
  // and nothing is requested.
  const std::pair<TimePoint, int> cases[] = {{boundary, 2}, {boundary + std::chrono::seconds(1), 0}};
  for (const auto& [written, requests] : cases) {
    Restart();
    holder = nullptr;
    SetWriteTime("mchd/32021.mchd", written);
    const int before = server.Requests();
    ASSERT_TRUE(Load(March()));
    EXPECT_EQ(server.Requests() - before, requests);
    EXPECT_EQ(Info().DailyInfos.size(), 2u);
  }
}

TEST_F(MonthLoading, EveryFaultOfTheHostEndsTheLoadWithAnErrorAndNoFiles) {
  struct Case {
    const char* name;
    const char* path;
    std::string body;
    int status;
  };
  // Each case spoils one of the two answers: by its status, by text that doesn't parse, by a wrong
  // shape or type, by a number out of range, or by a body that is too long. A number written as a
  // string is refused, not converted.
  const Case cases[] = {
      {"settings 404", kSettingsPath, "", 404},
      {"settings 500", kSettingsPath, "oops", 500},
      {"settings not JSON", kSettingsPath, "<html>", 200},
      {"settings truncated", kSettingsPath, challengetest::SettingsJson().substr(0, 40), 200},
      {"settings wrong shape", kSettingsPath, "[1, 2, 3]", 200},
      {"settings wrong type", kSettingsPath, R"({"MaximumCoins": "many"})", 200},
      {"settings negative", kSettingsPath, R"({"MaximumCoins": -100})", 200},
      {"settings huge", kSettingsPath, R"({"Badges": [{"CoinsNeeded": 99999999999999}]})", 200},
      {"challenges 404", kChallengesPath, "", 404},
      {"challenges not JSON", kChallengesPath, "{\"DailyChallenges\": [", 200},
      {"challenges wrong shape", kChallengesPath, R"({"DailyChallenges": {"a": 1}})", 200},
      {"challenges wrong types", kChallengesPath, R"({"DailyChallenges": [{"Challenges": [{"Coins": "10"}]}]})", 200},
      {"challenges negative", kChallengesPath, R"({"DailyChallenges": [{"DayBonusCoins": -1}]})", 200},
      {"challenges over the cap", kChallengesPath, std::string(5 * 1024 * 1024, ' '), 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    holder = nullptr;
    fs::remove_all(DataDir() / "mchd");
    fs::remove_all(DataDir() / "mchi");
    // Both good answers are served again before one is replaced, so that the fault of the previous
    // case doesn't carry over.
    Serve(kSettingsPath, challengetest::SettingsJson());
    Serve(kChallengesPath, challengetest::ChallengesJson());
    Serve(c.path, c.body, c.status);
    log.Clear();
    // A true result says that the load came to its end, not that it worked. The outcome shows in
    // the empty day list, the unset Month and the log.
    ASSERT_TRUE(Load(March()));
    EXPECT_TRUE(Info().DailyInfos.empty());
    EXPECT_EQ(Info().Month, TimePoint{});
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, ""));
    EXPECT_EQ(CacheFiles("mchi"), 0u);
    // In the other cases the settings arrive intact, so nothing is claimed about their file.
    if (std::string(c.path) == kSettingsPath) {
      EXPECT_FALSE(DataExists("mchd/32021.mchd"));
    }
  }
}

TEST_F(MonthLoading, AFailedLoadOfAnotherMonthKeepsThePreviousSettings) {
  ASSERT_TRUE(Load(March()));
  log.Clear();
  // Month must stay at March along with the settings. If it moved to April, the old settings would
  // pass for those of the new month.
  ASSERT_TRUE(Load(DateTimeHelper::LocalTime(2021, 4, 10, 12)));  // nothing served for April
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "HTTP 404 Not Found"));
  ASSERT_TRUE(Info().MonthSettings);
  EXPECT_EQ(Info().MonthSettings->MaximumCoins, 100);
  EXPECT_EQ(Info().Month, March());
}

TEST_F(MonthLoading, TransportFaultsEndTheLoad) {
  // Read while the server still runs, so that the first address points to a port that has just
  // been closed.
  const int port = server.Port();
  server.Stop();
  const std::string addresses[] = {
      "http://127.0.0.1:" + std::to_string(port),  // refused
      "file:///nonexistent-mosaro-host",
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    UseContentHost(address);
    holder = nullptr;
    log.Clear();
    ASSERT_TRUE(Load(March()));
    EXPECT_TRUE(Info().DailyInfos.empty());
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, ""));
  }
}

TEST_F(MonthLoading, HostileDayDatesAreSkippedAndNeverNameAFile) {
  const std::string good = challengetest::ChallengeJson("ok", 10);
  // Seven days, of which only the last has a usable date. The digits of the date become the cache
  // file's name, so a text such as ../../../escape must be turned away before a path is built from
  // it.
  Serve(kChallengesPath, R"({"DailyChallenges": [
      {"Date": "/Date(../../../escape)/", "Challenges": [)" + good + R"(]},
      {"Date": "/Date(-1)/"}, {"Date": "/Date(1e12)/"}, {"Date": "no parentheses"}, {},
      {"Date": "/Date(12345678901234567890)/"},
      {"Date": "/Date(1614556800000)/", "Challenges": [)" + challengetest::ChallengeJson("bundle", 5) +
                                R"(]}]})");
  ASSERT_TRUE(Load(March()));
  ASSERT_EQ(Info().DailyInfos.size(), 1u);
  EXPECT_EQ(Info().DailyInfos[0].Date, "/Date(1614556800000)/");
  // One message for each refused day, the empty record included; a bad day doesn't end the load of
  // the month.
  EXPECT_EQ(log.Count("is skipped"), 6u);
  EXPECT_EQ(Engine().Data().List("mchi"), std::vector<std::string>{"1614556800000.mchi"});
  EXPECT_FALSE(fs::exists(DataDir().parent_path() / "escape.mchi"));
  EXPECT_FALSE(fs::exists(DataDir() / "escape.mchi"));
}

TEST_F(MonthLoading, DamagedCacheFilesAreRemovedAndTheMonthDownloadedAgain) {
  ASSERT_TRUE(Load(March()));
  // The damage sits at different depths: text that is not Base64, Base64 around broken JSON, and
  // valid JSON that the record refuses. A day file must also carry the date that its name gives.
  const std::pair<const char*, std::string> damage[] = {
      {"mchd/32021.mchd", "not base64 at all!"},
      {"mchd/32021.mchd", platform::Base64Encode("{\"MaximumCoins\": ")},
      {"mchd/32021.mchd", platform::Base64Encode("{\"MaximumCoins\": -4}")},
      {"mchi/1614556800000.mchi", "%%%%"},
      {"mchi/1614556800000.mchi", platform::Base64Encode("[]")},
      {"mchi/1614556800000.mchi", platform::Base64Encode(R"({"Date": "/Date(1614643200000)/"})")},  // another day's record
  };
  for (const auto& [file, bytes] : damage) {
    SCOPED_TRACE(std::string(file) + " " + bytes);
    Restart();
    holder = nullptr;
    WriteData(file, bytes);
    log.Clear();
    const int before = server.Requests();
    ASSERT_TRUE(Load(March()));
    EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "is damaged"));
    EXPECT_GT(server.Requests(), before);
    EXPECT_EQ(Info().DailyInfos.size(), 2u);
    // A settings record has no Date and a day record has one, so the one comparison serves both
    // kinds of file.
    EXPECT_EQ(Cache(file)["Date"].is_null(), std::string(file).starts_with("mchd"));  // rewritten, well-formed
  }
}

TEST_F(MonthLoading, FilesThatAreNotTheGamesAreIgnored) {
  ASSERT_TRUE(Load(March()));
  Restart();
  holder = nullptr;
  // None of these names is digits followed by .mchi. Such files are neither read nor reported as
  // damaged nor removed, and they cause no download.
  WriteData("mchi/notes.mchi", "hello");
  WriteData("mchi/1614556800000.mchi.bak", "hello");
  WriteData("mchi/1614556800000.txt", "hello");
  WriteData("mchi/-5.mchi", "hello");
  const int before = server.Requests();
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(server.Requests(), before);
  EXPECT_EQ(Info().DailyInfos.size(), 2u);
  EXPECT_TRUE(DataExists("mchi/notes.mchi"));
}

TEST_F(MonthLoading, ASecondLoadWhileOneRunsStartsNoSecondDownload) {
  auto& owner = *holder->GetComponent<platform::Component>();
  // The routines are started by hand because the Load helper runs a load to its end, and here two
  // must be under way at once.
  const platform::RoutineHandle first = owner.StartRoutine(Info().LoadMonthChallenges(March(), Engine()));
  const platform::RoutineHandle second = owner.StartRoutine(Info().LoadMonthChallenges(March(), Engine()));
  EXPECT_TRUE(Info().IsLoading());
  ASSERT_TRUE(testsupport::RunFramesUntil(
      Engine(), [this] {
        Engine().Net().WaitForActivity(5);
        Step();
      },
      [&] { return !first.IsRunning() && !second.IsRunning(); }));
  // Two requests and not four: the second routine ends without a download of its own.
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_EQ(Info().DailyInfos.size(), 2u);
  EXPECT_FALSE(Info().IsLoading());
}

TEST_F(MonthLoading, ALoadStoppedWithItsOwnerLetsTheNextOneRun) {
  auto& owner = *holder->GetComponent<platform::Component>();
  owner.StartRoutine(Info().LoadMonthChallenges(March(), Engine()));
  EXPECT_TRUE(Info().IsLoading());
  // Stopping the routine must also clear the loading state. Left set, it would make the next load
  // take the month for one already in progress.
  owner.StopAllRoutines();
  EXPECT_FALSE(Info().IsLoading());
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(Info().DailyInfos.size(), 2u);
}

}  // namespace
