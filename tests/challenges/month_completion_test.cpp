// Completing challenges (coins, the day bonus, the caches) and the configuration of a challenge.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameModeFactory.h"
#include "challenges/MonthFixture.h"
#include "modes/GameModesController.h"

namespace {

using namespace Velonti::Mosaro;
namespace fs = std::filesystem;

// Drives challenge completion and the step from a stored challenge to a playable configuration, on
// a month loaded in the constructor, so each test starts with March 2021 in memory and in the
// caches. Completing a challenge by its key changes the coins in the month's settings, the
// transition info shared through GameModesController and the two cache folders, and the tests
// compare all three. The configuration tests register a variant under a mode name first, because
// GetGameInfo finds the variant by that name.
class MonthCompletion : public challengetest::MonthTest {
 protected:
  MonthCompletion() { EXPECT_TRUE(Load(March())); }
  std::shared_ptr<DailyMainMenuTransitionInfo> Transition() { return GameModesController::Instance().DailyTransitionInfo; }
};

TEST_F(MonthCompletion, TheLastChallengeOfADayAddsItsCoinsAndTheDayBonus) {
  // Day 1 holds d1a (10 coins) and d1b (20 coins). With d1b still open, only the 10 are added, and
  // the day bonus must not appear yet.
  Info().MarkChallengeAsCompleted("d1a", Engine().Data());
  EXPECT_EQ(Info().MonthSettings->EarnedCoins(), 10);
  ASSERT_TRUE(Transition());
  EXPECT_EQ(Transition()->CoinsSource, (std::map<std::string, int>{{"d1a", 10}}));
  EXPECT_FALSE(log.Contains("allDayChallengesCopleted"));

  // This closes the day, so the bonus of 5 joins the 20 in the same call. The transition info
  // gathers the sources across both calls, under the challenge keys and "AllChallenges" for the
  // bonus.
  Info().MarkChallengeAsCompleted("d1b", Engine().Data());
  EXPECT_EQ(Info().MonthSettings->EarnedCoins(), 10 + 20 + 5);
  EXPECT_EQ(Transition()->EarnedCoins, 35);
  EXPECT_EQ(Transition()->CoinsSource, (std::map<std::string, int>{{"d1a", 10}, {"d1b", 20}, {"AllChallenges", 5}}));
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "allDayChallengesCopleted "));
  EXPECT_EQ(Transition()->Point, MainMenuTransitionInfo::MenuPoint::DailyChallengesPicker);

  // Both caches hold it: a new run reads the completion and the coins back.
  EXPECT_EQ(Cache("mchd/32021.mchd")["earnedCoins"], 35);
  EXPECT_EQ(Cache("mchi/1614556800000.mchi")["Challenges"][1]["Completed"], true);
  Restart();
  holder = nullptr;
  ASSERT_TRUE(Load(March()));
  EXPECT_EQ(Info().MonthSettings->EarnedCoins(), 35);
  EXPECT_TRUE(Info().GetDailyInfo(1)->Challenges[0].Completed);
  EXPECT_FALSE(Info().GetDailyInfo(2)->Challenges[0].Completed);
}

TEST_F(MonthCompletion, AnAlreadyCompletedChallengeWritesNothing) {
  Info().MarkChallengeAsCompleted("d2a", Engine().Data());
  // With both folders gone, any write by the second call would bring them back, so their absence
  // below proves that nothing was written.
  fs::remove_all(DataDir() / "mchd");
  fs::remove_all(DataDir() / "mchi");
  Info().MarkChallengeAsCompleted("d2a", Engine().Data());
  EXPECT_EQ(Info().MonthSettings->EarnedCoins(), 10);
  EXPECT_EQ(Transition()->EarnedCoins, 10);
  EXPECT_FALSE(fs::exists(DataDir() / "mchd"));
  EXPECT_FALSE(fs::exists(DataDir() / "mchi"));
}

TEST_F(MonthCompletion, AnUnknownKeyStillRewritesTheSettings) {
  fs::remove_all(DataDir() / "mchd");
  // No challenge matches, so the coins stay at 0 and no transition info is made, yet the settings
  // file returns to the emptied place.
  Info().MarkChallengeAsCompleted("nobody", Engine().Data());
  EXPECT_EQ(Cache("mchd/32021.mchd")["earnedCoins"], 0);
  EXPECT_FALSE(Transition());
}

// A variant of the tests' own, so that the common fields can be seen.
class TestDailyInfo : public DailyGameModeInfo {
 public:
  DailyChallengeType Type() const override { return DailyChallengeType::Tower; }
};

TEST_F(MonthCompletion, AChallengeBecomesAConfigurationWithItsLevels) {
  DailyGameModeFactory::Register("TestMode", [](const MonthChallengesInfo&, const ChallengeData&) {
    auto info = std::make_unique<TestDailyInfo>();
    // Set by the variant itself, before GetGameInfo fills in the common fields. The defaults below
    // must reach only the paths that the variant left empty.
    info->StyleSetPath = "Styles/Own";
    return info;
  });
  Info().defaultEnvironmentPath = "Environments/Daily";
  Info().defaultStyleSetPath = "Styles/Daily";
  Info().audioClipsPath = "Audio/Daily";
  DailyChallengeInfo challenge;
  challenge.Key = "c1";
  challenge.Data.GameMode = "TestMode";
  challenge.Data.puzzleArrangement = "12;7;31";
  // A time of 0 means a challenge without a timer; the 90 seconds set further down switch it on.
  challenge.Data.timeToComplete = 0.0f;
  challenge.Data.JsonData = R"([{"id": "12", "layers": [["11"]], "images": [{"url": "3", "code": "1", "num": 2}]},
                                {"id": "7"}, {"id": "31"}])";
  const auto info = Info().GetGameInfo(challenge);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->TimerEnabled);
  EXPECT_EQ(info->TimeLimit, 0.0f);
  EXPECT_EQ(info->LevelsArrangement, (std::vector<std::string>{"12", "7", "31"}));
  EXPECT_EQ(info->ChallengeKey, "c1");
  EXPECT_EQ(info->ChallengeData.puzzleArrangement, "12;7;31");
  EXPECT_EQ(info->EnvironmentResourcesPath, "Environments/Daily");
  EXPECT_EQ(info->AudioClipsPath, "Audio/Daily");
  EXPECT_EQ(info->StyleSetPath, "Styles/Own");  // the variant's own wins
  EXPECT_EQ(info->TimeInBottle, 60.0f);
  EXPECT_EQ(info->Name(), "");
  // GetGameInfo also makes the levels available by id through the static parser. Level 12 has a
  // single image entry with a num of 2, and Tile counts entries, hence 1.
  ASSERT_NE(Xml::LevelInfoParser::GetLevelInfo("31"), nullptr);
  EXPECT_EQ(Xml::LevelInfoParser::GetLevelInfo("12")->TileImages.Tile.size(), 1u);

  challenge.Data.timeToComplete = 90.0f;
  const auto timed = Info().GetGameInfo(challenge);
  EXPECT_TRUE(timed->TimerEnabled);
  EXPECT_EQ(timed->TimeLimit, 90.0f);
}

TEST_F(MonthCompletion, UnknownModesRaiseAndUnreadableLevelsSkipTheChallenge) {
  DailyChallengeInfo challenge;
  challenge.Key = "c2";
  challenge.Data.JsonData = "[]";
  // Both names must throw rather than return null. For the empty one the expected message has two
  // spaces in a row.
  for (const char* mode : {"", "NoSuchMode"}) {
    challenge.Data.GameMode = mode;
    try {
      (void)Info().GetGameInfo(challenge);
      ADD_FAILURE() << "no error for '" << mode << "'";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Game mode ") + mode + " not implemented!");
    }
  }
  DailyGameModeFactory::Register("TestMode", [](const MonthChallengesInfo&, const ChallengeData&) {
    return std::make_unique<TestDailyInfo>();
  });
  challenge.Data.GameMode = "TestMode";
  // Empty text, malformed JSON, an object in place of the array, and a byte that is not valid
  // UTF-8. Bad level data gives null and a warning, whereas an unknown mode throws.
  for (const char* levels : {"", "{not json", "{\"id\": 1}", "\xff"}) {
    log.Clear();
    challenge.Data.JsonData = levels;
    EXPECT_EQ(Info().GetGameInfo(challenge), nullptr) << levels;
    EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Challenge c2 is skipped")) << levels;
  }
}

}  // namespace
