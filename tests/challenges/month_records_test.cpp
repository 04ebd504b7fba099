// The month records: host paths and cache names, the arrangement, JSON in both directions and
// hostile values.
#include <gtest/gtest.h>

#include "challenges/MonthChallengeRecords.h"
#include "challenges/MonthChallengesInfo.h"

namespace {

using namespace Velonti::Mosaro;

// Checks the records and helpers under the month logic without a server, files or an engine. The
// first tests pin the names made from a month or a day and the texts they are split from. The next
// take records from JSON through FromJson and back through ToJson, and then feed FromJson values
// that it has to refuse with a reason. The last covers the conversions of dates and clock times.
TEST(MonthRecords, March2021NamesItsFilesAsTheHostAndTheCachesExpect) {
  EXPECT_EQ(MonthChallengesInfo::SettingsPath(2021, 3),
            "assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallengeSettings0321.js");
  EXPECT_EQ(MonthChallengesInfo::ChallengesPath(2021, 3), "assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallenges0321.js");
  // The cache name puts the unpadded month before the full year, so March 2021 is 3 and 2021, or
  // 32021. The host's paths pad the month and shorten the year in the file name instead, giving
  // 0321.
  EXPECT_EQ(MonthChallengesInfo::SettingsCacheName(2021, 3), "32021.mchd");
  EXPECT_EQ(MonthChallengesInfo::SettingsCacheName(2021, 12), "122021.mchd");
  DailyInfo day;
  day.Date = "/Date(1614556800000)/";
  // The name is the text between the parentheses, which is why only dates made of digits may be
  // used.
  EXPECT_EQ(MonthChallengesInfo::DayCacheName(day), "1614556800000.mchi");
  EXPECT_EQ(DateTimeHelper::UtcDay(day.CalendarDate()), (CalendarDay{2021, 3, 1}));
  EXPECT_EQ(DateTimeHelper::UtcMidnightMilliseconds(2021, 3, 1), 1614556800000);
}

TEST(MonthRecords, TheArrangementSplitsAtEverySemicolon) {
  // The number of ids is one more than the number of semicolons. A trailing semicolon leaves an
  // empty last id, and empty text gives one empty id, not an empty list.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"12;7;31", {"12", "7", "31"}}, {"12;7;", {"12", "7", ""}}, {"5", {"5"}}, {"", {""}}, {";;", {"", "", ""}}};
  for (const auto& [text, ids] : cases) {
    ChallengeData data;
    data.puzzleArrangement = text;
    EXPECT_EQ(data.PuzzleArrangement(), ids) << text;
  }
}

TEST(MonthRecords, OnlyDigitDatesNameADay) {
  // Only what stands between the parentheses counts, so "(0)" is valid. It must be digits alone,
  // with no sign, space, point or exponent, at most 15 of them, and both parentheses must be
  // there.
  const std::pair<const char*, bool> cases[] = {
      {"/Date(1614556800000)/", true},  {"(0)", true},
      {"/Date(-1)/", false},            {"/Date(../../etc/passwd)/", false},
      {"/Date(1e12)/", false},          {"/Date(1614556800000.5)/", false},
      {"/Date()/", false},              {"/Date(1614556800000", false},
      {"1614556800000", false},         {"/Date(1234567890123456)/", false},  // 16 digits
      {"/Date(999999999999999)/", false},  // 15 digits, beyond the year 2200
      {"/Date( 1614556800000)/", false},
  };
  for (const auto& [date, valid] : cases) {
    DailyInfo day;
    day.Date = date;
    EXPECT_EQ(day.HasValidDate(), valid) << date;
    if (!valid) {
      // A refused date reads as the epoch, the same instant that "(0)" stands for, so HasValidDate
      // is the only way to tell the two apart.
      EXPECT_EQ(day.CalendarDate(), TimePoint{}) << date;
    }
  }
}

TEST(MonthRecords, RecordsWriteTheirKeysInOrderAndReadBackTheSame) {
  std::string error;
  // Has a value for each field of the day, the challenge and its data, plus the unknown keys
  // "extra" and "more", which must not come back.
  const auto json = nlohmann::json::parse(R"({"Date": "/Date(1614556800000)/", "DayBonusCoins": 5, "PremiumMultiplier": 2,
      "SponsorThemeUrl": "x", "Challenges": [{"Key": "k", "Coins": 3, "Completed": true, "Difficulty": 7,
      "PremiumMultiplier": 1, "AdditionalDataNeeded": true, "Data": {"GameMode": "TowerMode", "puzzleArrangement": "1;2",
      "timeToComplete": 12.5, "chainSize": 4, "challengeNameText": "n", "goalContentText": "g", "backgroundSource": "b",
      "JsonData": "[]", "jsonend": true, "AssetBundle": "bundle", "extra": 1}}], "more": null})");
  const auto day = DailyInfo::FromJson(json, error);
  ASSERT_TRUE(day) << error;
  const auto written = day->ToJson();
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  // The order is that of the record and not alphabetical: Challenges comes last.
  EXPECT_EQ(keys, (std::vector<std::string>{"Date", "DayBonusCoins", "PremiumMultiplier", "SponsorThemeUrl", "Challenges"}));
  keys.clear();
  for (const auto& item : written["Challenges"][0]["Data"].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"GameMode", "puzzleArrangement", "timeToComplete", "chainSize", "challengeNameText",
                                            "goalContentText", "backgroundSource", "JsonData", "jsonend", "AssetBundle"}));
  // Unknown keys are dropped; everything else reads back as written.
  const auto reread = DailyInfo::FromJson(nlohmann::json(written), error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(reread->ToJson(), written);
  EXPECT_EQ(day->Challenges[0].Data.AssetBundle, "bundle");
  EXPECT_FLOAT_EQ(day->Challenges[0].Data.timeToComplete, 12.5f);

  MonthChallengeSettings settings;
  settings.SetMonth(DateTimeHelper::LocalTime(2021, 3, 15, 12));
  settings.SetEarnedCoins(42);
  const auto back = MonthChallengeSettings::FromJson(nlohmann::json(settings.ToJson()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->EarnedCoins(), 42);
  ASSERT_TRUE(back->Month());
  // The month was set as local time, so it is compared as a local day; a UTC day could differ by
  // one. The day of the month survives as well.
  EXPECT_EQ(DateTimeHelper::LocalDay(*back->Month()), (CalendarDay{2021, 3, 15}));
}

TEST(MonthRecords, HostileValuesMakeTheRecordUnreadable) {
  // Several of these would slip through a careless conversion: 18446744073709551615 is 2^64 - 1
  // and turns into -1 as a signed 64-bit number, and 12.5 would lose its fraction. One bad field
  // refuses the whole record.
  const char* settings[] = {
      R"([])",
      R"("text")",
      R"({"MaximumCoins": "300"})",
      R"({"MaximumCoins": -1})",
      R"({"MaximumCoins": 1e300})",
      R"({"MaximumCoins": 18446744073709551615})",
      R"({"MaximumCoins": 12.5})",
      R"({"earnedCoins": -5})",
      R"({"Badges": {"Key": "Bronze"}})",
      R"({"Badges": [5]})",
      R"({"Badges": [{"CoinsNeeded": true}]})",
      R"({"DiamondBadge": []})",
      R"({"DiamondBadge": {"Earned": "yes"}})",
      R"({"monthString": 2021})",
  };
  for (const char* text : settings) {
    std::string error;
    EXPECT_FALSE(MonthChallengeSettings::FromJson(nlohmann::json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // The same strictness at each depth, from the list down to a challenge's data. A Difficulty of
  // 4294967296 is 2^32 and would become 0 if cut to 32 bits.
  const char* months[] = {
      R"({"DailyChallenges": 5})",
      R"({"DailyChallenges": [5]})",
      R"({"DailyChallenges": [{"Date": 5}]})",
      R"({"DailyChallenges": [{"DayBonusCoins": -20}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Coins": 1e12}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Completed": 1}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Difficulty": 4294967296}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Data": "x"}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Data": {"timeToComplete": 1e30}}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Data": {"chainSize": -3}}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Data": {"JsonData": []}}]}]})",
      R"({"DailyChallenges": [{"Challenges": [{"Data": {"AssetBundle": 7}}]}]})",
  };
  for (const char* text : months) {
    std::string error;
    EXPECT_FALSE(DailyChallengesJson::FromJson(nlohmann::json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  EXPECT_FALSE(ParseJsonText("{\"a\": ", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseJsonText("\xff\xfe{}", error));
  // A hundred thousand open brackets have to end in an error as well, without the nesting using up
  // the stack.
  EXPECT_FALSE(ParseJsonText(std::string(100000, '['), error));
  // Missing fields and nulls keep their defaults.
  error.clear();
  const auto empty = DailyChallengesJson::FromJson(nlohmann::json::parse(R"({"DailyChallenges": [{"Date": null}]})"), error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->DailyChallenges.size(), 1u);
  EXPECT_TRUE(empty->DailyChallenges[0].Challenges.empty());
}

TEST(DateTimeHelper, DatesAndClockTexts) {
  const TimePoint march = DateTimeHelper::LocalTime(2021, 3, 5, 14, 30);
  EXPECT_EQ(DateTimeHelper::GetCurrentDateString(march), "05/03/2021");
  EXPECT_EQ(DateTimeHelper::ParseDate("05/03/2021"), DateTimeHelper::LocalTime(2021, 3, 5));
  // Day and month need two digits each and the date must exist: there is no month 13 and no 31
  // April. Characters after the year are refused too.
  for (const char* bad : {"5/3/2021", "05/13/2021", "31/04/2021", "05-03-2021", "05/03/20211", "aa/bb/cccc", ""}) {
    EXPECT_FALSE(DateTimeHelper::ParseDate(bad)) << bad;
  }
  EXPECT_EQ(DateTimeHelper::GetFormatedTimeFromSeconds(125.7f, "mm:ss"), "02:05");
  EXPECT_EQ(DateTimeHelper::GetFormatedTimeFromSeconds(3725.0f, "H:mm:ss"), "1:02:05");
  // Negative and NaN times both show as zero, so a countdown that runs past its end never displays
  // a minus sign.
  EXPECT_EQ(DateTimeHelper::GetFormatedTimeFromSeconds(-4.0f, "m:ss"), "0:00");
  EXPECT_EQ(DateTimeHelper::GetFormatedTimeFromSeconds(std::numeric_limits<float>::quiet_NaN(), "m:ss"), "0:00");
  EXPECT_EQ(DateTimeHelper::ParseLocalDateTime(DateTimeHelper::FormatLocalDateTime(march)), march);
  // Well formed, but February has no 30th; it must be refused and not rolled over into March.
  EXPECT_FALSE(DateTimeHelper::ParseLocalDateTime("2021-02-30T00:00:00"));
  EXPECT_FALSE(DateTimeHelper::ParseLocalDateTime("garbage"));
}

}  // namespace
