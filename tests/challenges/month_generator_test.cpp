// The month generator of the built-in content host, on the game's own configuration and pool.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "board/Xml/Level.h"
#include "challenges/DailyGameModeFactory.h"
#include "challenges/MonthFixture.h"
#include "challenges/MonthGenerator.h"
#include "platform/content/Resources.h"

namespace {

using namespace Velonti::Mosaro;

// Checks the generated months against the rules that the game relies on, mostly with the real
// configuration and level pool under this folder. GameGenerator builds a generator from that
// content, and the tests then read its records, its file texts or its answers to host paths. One
// test feeds it small configurations with a single fault each, and another compares the generated
// text keys with the localization tables. The last registers the generator with the built-in host
// and loads a month through the same path as a downloaded one.
const std::filesystem::path kContent = std::filesystem::path(MOSARO_SOURCE_DIR) / "content";

MonthGenerator GameGenerator() {
  platform::Resources content(kContent);
  std::string error;
  auto generator = MonthGenerator::FromContent(content, error);
  EXPECT_TRUE(generator) << error;
  return *generator;
}

TEST(MonthGenerator, EveryMonthHasThreeChallengesADayAndEveryVariantEveryWeek) {
  const MonthGenerator generator = GameGenerator();
  for (int year = 2021; year <= 2032; ++year) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(fmt::format("{}-{}", year, month));
      const DailyChallengesJson days = generator.Challenges(year, month);
      ASSERT_EQ(static_cast<int>(days.DailyChallenges.size()), DateTimeHelper::DaysInMonth(year, month));
      const MonthChallengeSettings settings = generator.Settings(year, month);
      int64_t total = 0;
      std::set<std::string> keys;
      // The days after the 28th count towards the fourth week: day 8 gives (8 - 1) / 7 = 1, while
      // day 31 gives 30 / 7 = 4, which is capped at 3.
      std::vector<std::set<std::string>> weeks(4);  // days 1-7, 8-14, 15-21, 22 to the end
      for (size_t i = 0; i < days.DailyChallenges.size(); ++i) {
        const DailyInfo& day = days.DailyChallenges[i];
        const int dayOfMonth = static_cast<int>(i) + 1;
        // The date is the UTC midnight of the day in milliseconds, so 1 March 2021 is
        // /Date(1614556800000)/.
        EXPECT_EQ(day.Date, fmt::format("/Date({})/", DateTimeHelper::UtcMidnightMilliseconds(year, month, dayOfMonth)));
        ASSERT_EQ(day.Challenges.size(), 3u);
        total += day.DayBonusCoins;
        // The two difficulties allowed for the first, second and third challenge of a day.
        // Neighbouring slots overlap by one step, so two challenges of a day may be equally hard.
        const std::pair<int, int> slots[] = {{1, 2}, {2, 3}, {3, 4}};
        for (size_t s = 0; s < 3; ++s) {
          const DailyChallengeInfo& c = day.Challenges[s];
          EXPECT_TRUE(c.Difficulty == slots[s].first || c.Difficulty == slots[s].second);
          // The set lives for the whole month, so a key may not return on another day either.
          // Completion is recorded by key, and a repeated one would be ambiguous.
          EXPECT_TRUE(keys.insert(c.Key).second) << c.Key;
          EXPECT_GT(c.Data.timeToComplete, 0.0f);
          total += c.Coins;
          weeks[static_cast<size_t>(std::min(3, (dayOfMonth - 1) / 7))].insert(c.Data.GameMode);
          // The levels the arrangement names are all in the challenge's JSON, and each is a
          // board of pairs.
          const auto levels = nlohmann::json::parse(c.Data.JsonData);
          std::set<std::string> ids;
          for (const auto& level : levels) {
            const Xml::Level parsed(level);
            ids.insert(*parsed.Id);
            int tiles = 0;
            // Count is the number of copies of one image, so the sum is the tile count of the
            // board. The limits of 12 and 36 mean 6 to 18 pairs, and an odd sum would leave a tile
            // without a partner.
            for (const auto& image : parsed.TileImages.Tile) tiles += image.Count;
            EXPECT_GE(tiles, 12);
            EXPECT_LE(tiles, 36);
            EXPECT_EQ(tiles % 2, 0);
          }
          for (const std::string& id : c.Data.PuzzleArrangement()) EXPECT_TRUE(ids.count(id)) << id;
          if (c.Data.GameMode == "SpeedChainMode") {
            EXPECT_GE(c.Data.chainSize, 3);
          }
          if (c.Data.GameMode == "TowerMode") {
            EXPECT_GE(c.Data.PuzzleArrangement().size(), 2u);
          }
        }
      }
      // Seven days with three challenges give 21 places for the six modes. The fourth week has at
      // least seven days too, even in a February of 28.
      for (const auto& week : weeks) EXPECT_EQ(week.size(), 6u);
      // The total holds the coins of each challenge and each day's bonus, so a player who
      // completes everything reaches exactly the maximum, which is also the price of the diamond
      // badge.
      EXPECT_EQ(settings.MaximumCoins, total);
      ASSERT_TRUE(settings.Badge("Bronze") && settings.Badge("Silver") && settings.Badge("Gold"));
      EXPECT_LT(settings.Badge("Bronze")->CoinsNeeded, settings.Badge("Silver")->CoinsNeeded);
      EXPECT_LT(settings.Badge("Silver")->CoinsNeeded, settings.Badge("Gold")->CoinsNeeded);
      EXPECT_EQ(settings.DiamondBadge.Key, "Diamond");
      EXPECT_EQ(settings.DiamondBadge.CoinsNeeded, settings.MaximumCoins);
    }
  }
}

TEST(MonthGenerator, TheSameMonthGivesTheSameBytesAndOnlyMonthPathsAreAnswered) {
  // Two generators built separately, so that equal files show that the result depends on the
  // content and the month and not on state kept in one object.
  const MonthGenerator a = GameGenerator();
  const MonthGenerator b = GameGenerator();
  EXPECT_EQ(a.ChallengesFile(2021, 3), b.ChallengesFile(2021, 3));
  EXPECT_NE(a.ChallengesFile(2021, 3), a.ChallengesFile(2021, 4));
  EXPECT_EQ(a.Answer(MonthChallengesInfo::SettingsPath(2021, 3)), a.SettingsFile(2021, 3));
  EXPECT_EQ(a.Answer(MonthChallengesInfo::ChallengesPath(2099, 12)), a.ChallengesFile(2099, 12));
  // In order: a folder and a file name of different months, month 13, month 0, a wrong extension,
  // a folder without a file, the bare root, and an asset of another kind. Each must stay
  // unanswered.
  for (const char* path : {"assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallenges0421.js",
                           "assets/mosaro/dailychallenges/13_2021_Mosaro/v3MonthChallenges1321.js",
                           "assets/mosaro/dailychallenges/00_2021_Mosaro/v3MonthChallenges0021.js",
                           "assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallenges0321.json",
                           "assets/mosaro/dailychallenges/03_2021_Mosaro/", "assets/mosaro/dailychallenges/",
                           "assets/mosaro/AssetBundles/Android/x.manifest"}) {
    EXPECT_FALSE(a.Answer(path)) << path;
  }
}

TEST(MonthGenerator, ABrokenConfigurationIsRefusedWithAReason) {
  // The smallest pair that fits together: one level of difficulty 1, and a configuration with one
  // challenge a day that asks for just that difficulty.
  const auto pool = nlohmann::json::parse(R"([{"id": "1", "difficulty": 1, "layers": [["11"]]}])");
  const auto good = nlohmann::json::parse(R"({"Variants": ["TowerMode"], "ChallengeDifficulties": [[1]],
      "Coins": {"1": 10}, "Puzzles": {"1": 1}, "TimeLimits": {"1": 60}, "Badges": [],
      "DiamondBadge": {"Key": "Diamond", "Fraction": 1}, "NameKey": "N", "GoalKey": "G"})");
  std::string error;
  EXPECT_TRUE(MonthGenerator::FromJson(good, pool, error)) << error;
  // Each entry replaces one value of the good configuration, named by a JSON pointer. Difficulty
  // 5, for example, has neither a level in the pool nor an entry in the coin table.
  const std::pair<const char*, nlohmann::json> faults[] = {
      {"/Variants", nlohmann::json::array({"NoSuchVariant"})},
      {"/Variants", nlohmann::json::array()},
      {"/ChallengeDifficulties", nlohmann::json::parse("[[5]]")},
      {"/ChallengeDifficulties", nlohmann::json::parse("[[]]")},
      {"/Coins", nlohmann::json::parse(R"({"x": 1})")},
      {"/Coins", "many"},
      {"/NameKey", 5},
  };
  for (const auto& [pointer, value] : faults) {
    // A fresh copy for each fault, so that a refusal can come only from the value replaced in this
    // round.
    auto config = good;
    config[nlohmann::json::json_pointer(pointer)] = value;
    error.clear();
    EXPECT_FALSE(MonthGenerator::FromJson(config, pool, error)) << pointer;
    EXPECT_FALSE(error.empty());
  }
  // Here the configuration is good and the pool is at fault: first no levels at all, then a level
  // whose id is a number and which has no layers.
  EXPECT_FALSE(MonthGenerator::FromJson(good, nlohmann::json::array(), error));
  EXPECT_FALSE(MonthGenerator::FromJson(good, nlohmann::json::parse(R"([{"id": 1}])"), error));
}

TEST(MonthGenerator, ChallengeNamesAndGoalsAreInEveryLanguageWithTheirPlaceholders) {
  const MonthGenerator generator = GameGenerator();
  // One month is enough to meet each variant's texts, because each week contains all six modes.
  const DailyChallengesJson days = generator.Challenges(2021, 3);
  for (const char* language : {"en", "ru", "de", "fr", "es"}) {
    std::ifstream file(kContent / "Localization/Any" / (std::string(language) + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    std::map<std::string, std::string> strings;
    const nlohmann::json table = nlohmann::json::parse(text.str());
    for (const auto& entry : table["LocalizationDictionary"]) {
      strings[entry["Key"].get<std::string>()] = entry["Value"].get<std::string>();
    }
    for (const DailyInfo& day : days.DailyChallenges) {
      for (const DailyChallengeInfo& c : day.Challenges) {
        // These must stop the test before the lookups below, since operator[] on a map would add
        // an empty string for a missing key.
        ASSERT_TRUE(strings.count(c.Data.challengeNameText)) << language << " " << c.Data.challengeNameText;
        ASSERT_TRUE(strings.count(c.Data.goalContentText)) << language << " " << c.Data.goalContentText;
        const std::string& goal = strings[c.Data.goalContentText];
        const bool tower = c.Data.GameMode == "TowerMode", sprint = c.Data.GameMode == "SpeedChainMode";
        // A tower goal takes no values, a speed chain goal takes only {0}, and the other modes
        // take both {0} and {1}. A translation that loses or adds a placeholder fails here.
        EXPECT_EQ(goal.find("{0}") != std::string::npos, !tower) << language << " " << goal;
        EXPECT_EQ(goal.find("{1}") != std::string::npos, !tower && !sprint) << language << " " << goal;
      }
    }
  }
}

class BuiltInHostMonth : public challengetest::MonthTest {};

TEST_F(BuiltInHostMonth, TheBuiltInHostServesAMonthThatLoads) {
  platform::Resources content(kContent);
  UseContentHost("");
  holder = nullptr;
  // The registration has to come before Load, whose requests for the two month files are then
  // answered by the generator.
  RegisterMonthGenerator(Engine().BuiltInHost(), content);
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(Info().DailyInfos.size(), 31u);
  // A second generator gives the expected sum, which works because equal content and month give
  // equal results.
  EXPECT_EQ(Info().MonthSettings->MaximumCoins, GameGenerator().Settings(2021, 3).MaximumCoins);
  EXPECT_TRUE(DataExists("mchi/1614556800000.mchi"));
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

}  // namespace
