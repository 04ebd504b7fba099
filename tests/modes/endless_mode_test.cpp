// The endless mode: the level-done time bonus, special tiles earned at speed-chain milestones
// (placed or carried to the next puzzle), special pairs, the wild-tile effect, the gem bonus
// across a save, and the leaderboards of the game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/GemReplacementTile.h"
#include "board/TilesGroupExtension.h"
#include "board/TimeTile.h"
#include "modes/DashGameMode.h"
#include "modes/DashGameModeInfo.h"
#include "support/GameHarness.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/BasicModeProgress.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace {

namespace M = Velonti::Mosaro;
namespace S = Velonti::Mosaro::SocialServices;
using Report = platform::RecordingGamesService::Report;

// The fixture changes process-wide state, the social manager and the device platform, and reads
// results back from the recording games service. Endless() makes the configuration, Start() brings
// the game to a playable puzzle, and the Press helpers then act on the board with pointer clicks.
class EndlessModeTest : public testsupport::GameHarness {
 protected:
  // On a phone, so that the banner placements have their names.
  EndlessModeTest() {
    // Drops the shared manager first, so that reports recorded by an earlier test cannot enter the
    // counts of this one.
    S::SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Android);
  }
  // Both settings outlive the fixture object. Left on Android, a later test in the same process
  // would see other banner names than it expects.
  ~EndlessModeTest() override {
    S::SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
  }

  M::DashGameModeInfo& Endless(const nlohmann::json& fields = {}) {
    // A reference cast throws std::bad_cast on a configuration of another class, so a wrong type
    // stops the test here instead of handing on a null.
    return dynamic_cast<M::DashGameModeInfo&>(ModeConfiguration(M::DashGameModeInfo::kTypeName, "Endless", fields));
  }
  // A new endless game on its first puzzle.
  void Start(const nlohmann::json& fields = {}) {
    BuildScene(&Endless(fields));
    controller->StartGame();
    // A failed ASSERT returns from the function it stands in, which is why Start has to return
    // void.
    ASSERT_TRUE(RunUntilLevelStarted());
  }
  M::DashGameMode& Dash() const { return dynamic_cast<M::DashGameMode&>(Mode()); }

  // Returns a copy, so a list held by a test is a snapshot; reports made afterwards need a new
  // call.
  std::vector<Report> Reports() const {
    auto& service = dynamic_cast<platform::RecordingGamesService&>(S::SocialPlatformsManager::Instance().Provider());
    return service.Reports();
  }
  // Matches by id alone, whatever the kind or amount, so an achievement reported twice counts 2.
  int ReportsOf(S::MosaroAchievements achievement) const {
    const auto all = Reports();
    return static_cast<int>(std::ranges::count_if(all, [&](const Report& r) { return r.id == S::ToString(achievement); }));
  }
  int TilesOfType(M::TileType type) const {
    int count = 0;
    if (TilesGroup* board = Board()) {
      // The conditional takes the whole && expression as its test, so an empty entry adds 0 and is
      // not dereferenced.
      for (const auto& tile : board->Tiles) count += tile && tile->Type() == type ? 1 : 0;
    }
    return count;
  }
  // The pointers do not own their tiles. Use them before the board lets the tiles go, and collect
  // them again for a new puzzle.
  std::vector<Tile*> TilesOf(M::TileType type) const {
    std::vector<Tile*> tiles;
    if (TilesGroup* board = Board()) {
      for (const auto& tile : board->Tiles) {
        if (tile && tile->Type() == type) tiles.push_back(tile.Get());
      }
    }
    return tiles;
  }
  // Clicks a tile through the pointer path.
  void Press(Tile& tile) {
    // The world position is projected to the screen and its depth dropped. The click is due in the
    // next frame, and the two steps run that frame and one more.
    Engine().Input().ScheduleClick(NextFrame(), glm::vec2(camera->WorldToScreenPoint(tile.Object().Position())));
    Step(2);
  }
  void PressPairOf(M::TileType type) {
    const auto tiles = TilesOf(type);
    // Guards the two index reads below. Both pointers are taken before the first click, which
    // selects a tile and leaves the pair on the board.
    ASSERT_EQ(tiles.size(), 2u);
    Press(*tiles[0]);
    Press(*tiles[1]);
  }
  // Every (seconds, reason) the clock is given from now on.
  std::vector<std::pair<float, std::string>>& RecordAddedTime() {
    // Subscribes to the timer of the current mode, so a game has to be started first. A second
    // call would subscribe again and list each addition twice.
    Mode().Timer->OnTimeAddedAction.Subscribe(
        [this](float seconds, const std::string& reason) { added.emplace_back(seconds, reason); });
    // Bind the result by reference: a copy taken here would stay empty while the fixture's own
    // list grows.
    return added;
  }
  std::vector<std::pair<float, std::string>> added;
};

// ---- the level-done time bonus

struct BonusCase {
  // How many puzzles share one bonus before it drops; 0 keeps the start bonus for good.
  int levelsInStep;
  int startBonus;
  int bonusDecrement;
  // Counted from 1, so puzzle 1 has no step behind it and gets the whole start bonus.
  int level;
  float expected;
};

TEST_F(EndlessModeTest, LevelDoneTimeBonusDropsByStepsAndNeverBelowZero) {
  // The expected value is the start bonus less one decrement for each full step behind the puzzle,
  // held at 0. With steps of two, puzzle 3 has (3 - 1) / 2 = 1 step behind it and gets 14; puzzle
  // 4 has 3 / 2, rounded down to 1, and gets 14 as well.
  const BonusCase cases[] = {
      {1, 15, 1, 1, 15}, {1, 15, 1, 2, 14}, {1, 15, 1, 15, 1}, {1, 15, 1, 16, 0}, {1, 15, 1, 40, 0},
      {2, 15, 1, 1, 15}, {2, 15, 1, 2, 15}, {2, 15, 1, 3, 14}, {2, 15, 1, 4, 14},  // steps of two puzzles
      {0, 15, 1, 1, 15}, {0, 15, 1, 30, 15},                                       // no step at all
      {3, 10, 4, 7, 2},  {3, 10, 4, 10, 0},                                        // 10 - 2*4, then 10 - 3*4 < 0
  };
  for (const BonusCase& c : cases) {
    M::DashGameModeInfo info;
    info.LevelsInStep = c.levelsInStep;
    info.StartBonus = c.startBonus;
    info.BonusDecrement = c.bonusDecrement;
    EXPECT_EQ(info.GetLevelDoneTimeBonus(c.level), c.expected)
        << "step " << c.levelsInStep << ", start " << c.startBonus << ", decrement " << c.bonusDecrement << ", puzzle "
        << c.level;
  }
}

TEST_F(EndlessModeTest, ClearedPuzzlesAddTheirBonusAndFiveMinutesOnTheClockReportHighFive) {
  // The limit alone is below the 300 s of five minutes. With the first bonus it makes 304 s, which
  // leaves about four seconds for playing the first puzzle.
  Start({{"TimerEnabled", true}, {"TimeLimit", 284}, {"StartBonus", 20}, {"LevelsInStep", 1}, {"BonusDecrement", 5},
         {"SpeedBonusMilestone", 4}});
  // The 4 is the milestone given to Start. Endless() gets no fields here, so the check relies on
  // the same name giving back the configuration in use.
  EXPECT_EQ(Endless().GetSpeedBonusMilestone(), 4);
  EXPECT_EQ(Mode().ModeType(), M::GameModeType::Dash);
  EXPECT_NE(std::ranges::find(events, "banner Mos_A_Banner_Speed"), events.end());
  const auto& times = RecordAddedTime();

  ASSERT_TRUE(ClearBoard());
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0], std::make_pair(20.0f, std::string("level_passed_time")));
  EXPECT_EQ(ReportsOf(S::MosaroAchievements::HighFive), 1) << "284 s less a moment, plus 20 s";

  // The next puzzle has to be running before its board can be cleared.
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(ClearBoard());
  ASSERT_EQ(times.size(), 2u);
  // One step is behind puzzle 2, so its bonus is 20 - 5 = 15.
  EXPECT_EQ(times[1], std::make_pair(15.0f, std::string("level_passed_time")));
  EXPECT_EQ(Mode().LevelsPassed, 2);
}

// ---- special tiles earned at milestones

TEST_F(EndlessModeTest, MilestoneTileWithoutRoomIsPlacedOnTheNextPuzzle) {
  Start();
  // One of the two tiles of puzzle 1 is selected: no two ordinary tiles can take the pair.
  Press(*Board()->Tiles.front());
  // Raised directly instead of through a speed chain, so that it falls exactly while one tile is
  // selected.
  Dash().OnSpeedBonusMilestone();
  EXPECT_TRUE(log.Contains("There is no option to place special tile"));
  const M::LevelTransitionInfo* carried = Dash().Specials().LevelTransitionInfo.get();
  ASSERT_NE(carried, nullptr);
  ASSERT_TRUE(carried->HasSpecialTyle);
  // Copied out because the mode owns the record and replaces it for the next puzzle; carried must
  // not be read after that. The game picks the kind, so the test reads it and does not expect a
  // certain one.
  const M::TileType kind = carried->MovedTyleType;
  ASSERT_NE(kind, M::TileType::Simple);
  // A tile counts as earned even when it found no place yet.
  EXPECT_EQ(Dash().SpecialTilesEarned, 1);
  EXPECT_EQ(TilesOfType(kind), 0);

  // The front tile is still selected, so this click completes the pair and with it the puzzle.
  Press(*Board()->Tiles.back());
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_TRUE(log.Contains("Level transition replaceTiles"));
  EXPECT_EQ(TilesOfType(kind), 2) << "puzzle 2 starts with the carried pair";
  EXPECT_FALSE(Dash().Specials().LevelTransitionInfo->HasSpecialTyle) << "a fresh record for the new puzzle";
}

TEST_F(EndlessModeTest, EveryEarnedTileFromTheThirdOnReportsConsistency) {
  Start();
  for (int i = 1; i <= 4; ++i) {
    Dash().OnSpeedBonusMilestone();
    // Tiles 1 and 2 expect 0 reports, tile 3 expects 1 and tile 4 expects 2. No pair is cleared in
    // between on this two-tile puzzle, so the count follows the milestones reached, not the pairs
    // placed.
    EXPECT_EQ(ReportsOf(S::MosaroAchievements::Consistency), std::max(0, i - 2)) << "after tile " << i;
  }
  EXPECT_TRUE(log.Contains("specialTilesEarned 3"));
  EXPECT_TRUE(log.Contains("specialTilesEarned 4"));
  EXPECT_FALSE(log.Contains("specialTilesEarned 2"));
  controller->RestartGame();
  EXPECT_EQ(Dash().SpecialTilesEarned, 0);
}

// ---- special pairs

TEST_F(EndlessModeTest, TimePairAddsTheSecondsLeftOnBothTiles) {
  // Puzzle 2 has four tiles. Clearing the special pair leaves two, so the puzzle does not end and
  // no level-done bonus joins the recorded times.
  Start({{"StartLevel", 2}, {"TimerEnabled", true}, {"TimeLimit", 100}});
  ASSERT_TRUE(M::TilesGroupExtension::ReplaceToTimeTiles(*Board()));
  const auto& times = RecordAddedTime();
  PressPairOf(M::TileType::SpecialTime);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].second, "bonused_time");
  EXPECT_GT(times[0].first, 19.0f) << "10 s on each tile, counting down for a few frames";
  EXPECT_LE(times[0].first, 20.0f);
  // Needs a name of its own: tiger is an iterator into this list, and a search in the temporary
  // would give std::ranges::dangling.
  const auto reports = Reports();
  const auto tiger = std::ranges::find_if(reports, [](const Report& r) { return r.id == S::ToString(S::MosaroAchievements::TimeTileTiger); });
  ASSERT_NE(tiger, reports.end());
  // The reported amount drops the fraction, so 19.9 s are reported as 19.
  EXPECT_EQ(tiger->amount, static_cast<int>(times[0].first));
}

TEST_F(EndlessModeTest, GemPairStartsTheGemBonusForTheConfiguredSeconds) {
  Start({{"StartLevel", 2}, {"TimerEnabled", true}, {"TimeLimit", 100}, {"GemTilesReplacingDuration", 8}});
  ASSERT_TRUE(M::TilesGroupExtension::ReplaceToGemTiles(*Board()));
  PressPairOf(M::TileType::SpecialGem);
  ASSERT_TRUE(Dash().Specials().GemBonusInProgress());
  // The tolerance covers the few frames that may run between the start of the bonus and this
  // check.
  EXPECT_NEAR(Dash().Specials().GemBonus->GetSubtimerTime(), 8.0f, 0.1f);
  EXPECT_EQ(TilesOfType(M::TileType::SpecialGemReplaced), 2) << "the two ordinary tiles left";
  // Eight seconds at 60 frames each, with five more frames as a margin.
  Step(8 * 60 + 5);
  EXPECT_FALSE(Dash().Specials().GemBonusInProgress());
  EXPECT_EQ(TilesOfType(M::TileType::SpecialGemReplaced), 0);
}

// A puzzle of six equal tiles in three layers of two.
TEST_F(EndlessModeTest, PastTheCataloguesLastPuzzleTheTopGradeComesInRoundsWithoutARepeat) {
  constexpr const char* kShort = "Levels/Short";
  // Positions 2, 3 and 4 are the top grade.
  WriteCatalogue(kShort, {{"1", 1, {"11"}}, {"2", 2, {"11"}}, {"3", 3, {"11"}}, {"4", 3, {"11"}}, {"5", 3, {"11"}}});
  // The long limit keeps the clock from ending the game during eleven puzzles.
  Start({{"LevelsSource", kShort}, {"TimerEnabled", true}, {"TimeLimit", 1000}});
  std::vector<std::size_t> drawn;
  for (int passed = 1; passed <= 11; ++passed) {
    // The work is in the condition: pairs are played until PlayPair finds none left.
    while (PlayPair()) {
    }
    ASSERT_TRUE(RunUntil([&] { return Mode().LevelsPassed == passed; })) << passed;
    ASSERT_TRUE(RunUntilLevelStarted()) << "puzzle " << passed + 1 << " never started";
    // The catalogue has five puzzles, so the first draw is made for puzzle 6, after five are
    // passed. Passing 5 to 11 gives the seven draws checked below.
    if (passed >= 5) {
      ASSERT_TRUE(Dash().LastTopGradePosition());
      drawn.push_back(*Dash().LastTopGradePosition());
    } else {
      EXPECT_FALSE(Dash().LastTopGradePosition()) << "the catalogue's own puzzles come first";
    }
  }
  ASSERT_EQ(drawn.size(), 7u);
  // Seven draws hold two full rounds, starting at 0 and 3. The seventh opens a third round that is
  // too short to check.
  for (size_t round = 0; round + 3 <= drawn.size(); round += 3) {
    std::vector<std::size_t> one(drawn.begin() + static_cast<long>(round), drawn.begin() + static_cast<long>(round) + 3);
    // The order within a round is free; sorting leaves just the question whether each position
    // came exactly once.
    std::sort(one.begin(), one.end());
    EXPECT_EQ(one, (std::vector<std::size_t>{2, 3, 4})) << "round " << round / 3;
  }
  EXPECT_NE(drawn[2], drawn[3]) << "a round does not open with the puzzle that closed the last";
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, "No level to build"));
}

constexpr const char* kSixTiles = "Levels/SixTiles";

TEST_F(EndlessModeTest, WildPairDuringGemBonusClearsTheGemTilesAndReportsGemsGoneWild) {
  WriteCatalogue(kSixTiles, {{"1", 1, {"11", "11", "11"}}, {"2", 1, {"11"}}});
  Start({{"LevelsSource", kSixTiles}, {"TimerEnabled", true}, {"TimeLimit", 100}});
  // The wild pair is made before the bonus starts, so the bonus takes the tiles left: 6 - 2 = 4.
  ASSERT_TRUE(M::TilesGroupExtension::ReplaceToWildTiles(*Board()));
  // Thirty seconds outlast the clearing, so the bonus cannot run out in the middle of it.
  Dash().Specials().StartGemBonus(30.0f);
  ASSERT_EQ(TilesOfType(M::TileType::SpecialGemReplaced), 4);
  const int scoreBefore = Mode().ScoreController->Score();

  PressPairOf(M::TileType::SpecialWild);
  EXPECT_EQ(ReportsOf(S::MosaroAchievements::GemsGoneWild), 1);
  // The four gem tiles go pair by pair, a quarter of a second apart, without a press.
  ASSERT_TRUE(RunUntil([&] { return Board()->Tiles.empty(); }, 60));
  EXPECT_GT(Mode().ScoreController->Score(), scoreBefore);
  EXPECT_NE(std::ranges::find(events, "OnLevelPassed"), events.end());
}

TEST_F(EndlessModeTest, WildPairOnTheLastTilesCarriesItsEffectToTheNextPuzzle) {
  Start();  // puzzle 1 has two tiles, puzzle 2 four of one value
  // This turns both tiles of the puzzle wild. Clearing them leaves nothing for the effect to work
  // on, so it has to wait for the next board.
  ASSERT_TRUE(M::TilesGroupExtension::ReplaceToWildTiles(*Board()));
  PressPairOf(M::TileType::SpecialWild);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Mode().CurrentLevel, 2);
  // Checked before the next step, while the carried effect has not yet touched the board.
  ASSERT_EQ(Board()->Tiles.size(), 4u);
  // One frame after the start the most common value (all four tiles) is reserved and cleared.
  Step();
  for (const auto& tile : Board()->Tiles) EXPECT_TRUE(tile->IsReservedBySpecial);
  ASSERT_TRUE(RunUntil([&] { return Mode().LevelsPassed == 2; }, 60));
  // The effect is spent on puzzle 2 and must not pass on to a third.
  EXPECT_FALSE(Dash().Specials().LevelTransitionInfo->WildSpecialEffect);
}

// ---- the gem bonus across a save

TEST_F(EndlessModeTest, SavedGemBonusResumesWithItsSecondsLeftOnceTheBoardIsRebuilt) {
  // Start() is not used because the configuration is needed again when the progress is uploaded.
  auto& info = Endless({{"StartLevel", 2}, {"TimerEnabled", true}, {"TimeLimit", 100}});
  BuildScene(&info);
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  Dash().SpecialTilesEarned = 3;
  Dash().Specials().StartGemBonus(6.0f);
  Step(90, 1.0f / 60.0f);  // 1.5 s
  auto record = std::make_shared<M::DashModeProgress>();
  record->ExtractSaveInfo(Mode());
  EXPECT_EQ(record->SpecialTilesEarned, 3);
  ASSERT_NEAR(record->GemSubModeTime, 4.5f, 0.05f);
  // Set to the exact value, so that the checks after resuming do not inherit the frame rounding of
  // the first run.
  record->GemSubModeTime = 4.5f;

  // Continuing the game: the running mode is turned into the restored one.
  controller->ResetGame();
  Mode().UploadProgress(record, info);
  EXPECT_EQ(Dash().Specials().GemBonus, nullptr) << "no bonus before the board is rebuilt";
  // Started through the mode, since the controller's StartGame would begin a new game instead of
  // the restored one.
  Mode().StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Dash().SpecialTilesEarned, 3);
  ASSERT_TRUE(Dash().Specials().GemBonusInProgress());
  EXPECT_NEAR(Dash().Specials().GemBonus->GetSubtimerTime(), 4.5f, 0.05f);
  EXPECT_GT(TilesOfType(M::TileType::SpecialGemReplaced), 0);

  // Four of the 4.5 s pass and leave half a second, which the 60 frames after it use up.
  Step(240, 1.0f / 60.0f);  // 4 s
  EXPECT_TRUE(Dash().Specials().GemBonusInProgress());
  Step(60, 1.0f / 60.0f);
  EXPECT_FALSE(Dash().Specials().GemBonusInProgress());
  EXPECT_EQ(TilesOfType(M::TileType::SpecialGemReplaced), 0);
  // An expired bonus is saved as none.
  record->ExtractSaveInfo(Mode());
  // The record still held 4.5, so a 0 shows that saving overwrites the field and does not just
  // skip it.
  EXPECT_EQ(record->GemSubModeTime, 0.0f);
}

// ---- the end

TEST_F(EndlessModeTest, TimeUpSendsScorePuzzlesAndChainToTheLeaderboards) {
  // With no start bonus the cleared puzzle adds no time, and the three seconds run out well within
  // the 600 frames allowed.
  Start({{"TimerEnabled", true}, {"TimeLimit", 3}, {"StartBonus", 0}});
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return std::ranges::find(events, "GameOver lost") != events.end(); }, 600));
  std::vector<Report> scores;
  for (const Report& r : Reports()) {
    // Achievements arrive in the same list, so they are filtered out before the scores are
    // compared in the order they were sent.
    if (r.kind == Report::Kind::Score) scores.push_back(r);
  }
  ASSERT_EQ(scores.size(), 3u);
  const int score = Mode().ScoreController->Score();
  EXPECT_GT(score, 0);
  EXPECT_EQ(scores[0].id, "DashModeHighScore");
  EXPECT_EQ(scores[0].amount, score);
  EXPECT_EQ(scores[1].id, "LongestSpeedChain");
  EXPECT_EQ(scores[1].amount, Mode().ScoreController->TotalSpeedBonusChain());
  EXPECT_EQ(scores[2].id, "PuzzlesCleared");
  EXPECT_EQ(scores[2].amount, 1);
  auto result = Mode().ExtractGameOverInfo(false);
  // The pointer form of the cast gives null for another class, which the next check reports as a
  // failure.
  const auto* dash = dynamic_cast<const M::DashGameOverInfo*>(result.get());
  ASSERT_NE(dash, nullptr);
  EXPECT_EQ(dash->LevelsPassed, 1);
  EXPECT_FALSE(dash->IsSuccess);
}

}  // namespace
