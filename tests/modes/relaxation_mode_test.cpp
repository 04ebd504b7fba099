// The relaxation mode: seasons and the last puzzle, the offer of special tiles for a rewarded
// video, and the season of a restored game.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "modes/RelaxationGameMode.h"
#include "modes/RelaxationGameModeInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/BasicModeProgress.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace {

namespace M = Velonti::Mosaro;
namespace S = Velonti::Mosaro::SocialServices;
using Report = platform::RecordingGamesService::Report;
using Events = std::vector<std::string>;

class RelaxationModeTest : public testsupport::GameHarness {
 protected:
  // On a phone, so that the banner placements have their names.
  RelaxationModeTest() {
    // The social platforms manager is one shared instance whose provider keeps its reports. It is
    // reset before and after each test so that achievement counts start from nothing.
    S::SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Android);
  }
  // This also runs after a failed assertion, so the phone setting does not leak into tests that
  // expect the desktop.
  ~RelaxationModeTest() override {
    S::SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
  }

  // A cast to a reference throws std::bad_cast if the configuration is of another kind, so a wrong
  // type name fails at once and not through a null pointer later.
  M::RelaxationGameModeInfo& Relaxation(const nlohmann::json& fields = {}) {
    return dynamic_cast<M::RelaxationGameModeInfo&>(
        ModeConfiguration(M::RelaxationGameModeInfo::kTypeName, "Relaxation", fields));
  }
  M::RelaxationGameMode& Relax() const { return dynamic_cast<M::RelaxationGameMode&>(Mode()); }
  std::vector<Report> Reports() const {
    auto& service = dynamic_cast<platform::RecordingGamesService&>(S::SocialPlatformsManager::Instance().Provider());
    return service.Reports();
  }
  // Counts tiles and not pairs, so one placed pair gives 2. A missing board gives 0, and empty
  // entries in the tile list are skipped.
  int SpecialTilesOnBoard() const {
    int count = 0;
    if (TilesGroup* board = Board()) {
      for (const auto& tile : board->Tiles) count += tile && tile->Type() != M::TileType::Simple ? 1 : 0;
    }
    return count;
  }
  // The offer's events among the recorded ones, in order.
  static Events OfferEvents(const Events& all) {
    // Other analytics events, banners and level events are left out, so the comparison fixes the
    // order within the offer alone.
    Events offer;
    for (const std::string& e : all) {
      if (e.starts_with("analytics Relax") || e == "dialog RewardForAd") offer.push_back(e);
    }
    return offer;
  }
};

// ---- seasons and the last puzzle

struct SeasonCase {
  int levelsCount;
  int levelMilestone;
  std::vector<int> seasonsAfter;  // the puzzles after which a season begins
};
// GoogleTest prints the parameter through this when a case fails; without it the output would be
// raw bytes.
void PrintTo(const SeasonCase& c, std::ostream* out) {
  *out << "LevelsCount " << c.levelsCount << ", LevelMilestone " << c.levelMilestone;
}

class RelaxationSeasonsTest : public RelaxationModeTest, public testing::WithParamInterface<SeasonCase> {};

TEST_P(RelaxationSeasonsTest, SeasonsBeginEveryMilestoneAndTheLastPuzzleWinsWithoutOne) {
  const SeasonCase& c = GetParam();
  BuildScene(&Relaxation({{"LevelsCount", c.levelsCount}, {"LevelMilestone", c.levelMilestone}}));
  std::vector<int> milestones;
  Relax().OnLevelMilestone.Subscribe([&](int level) { milestones.push_back(level); });
  controller->StartGame();
  // With four puzzles and a milestone of 2, clearing puzzle 2 begins a season and clearing puzzle
  // 4 ends the game. No level follows the last one, so the loop waits for a start only before each
  // clearing.
  for (int puzzle = 1; puzzle <= c.levelsCount; ++puzzle) {
    ASSERT_TRUE(RunUntilLevelStarted()) << "puzzle " << puzzle;
    ASSERT_TRUE(ClearBoard()) << "puzzle " << puzzle;
  }
  Step(5);
  EXPECT_EQ(milestones, c.seasonsAfter);
  // NowSeason begins at zero in a new game and rises by one with each season: a milestone of 1
  // over four puzzles gives 3.
  EXPECT_EQ(Relax().NowSeason, static_cast<int>(c.seasonsAfter.size()));
  EXPECT_EQ(log.Count("Change season"), c.seasonsAfter.size());
  EXPECT_EQ(std::ranges::count(events, "GameOver won"), 1);
  EXPECT_EQ(Mode().LevelsPassed, c.levelsCount - 1) << "the last puzzle is not counted";
  // The last puzzle ends the game without moving on, so with four puzzles the level stays at 4
  // while three count as passed.
  EXPECT_EQ(Mode().CurrentLevel, c.levelsCount);
  std::vector<Report> steps;
  for (const Report& r : Reports()) {
    if (r.id == S::ToString(S::MosaroAchievements::Tranquility)) steps.push_back(r);
  }
  // Four puzzles give three Tranquility reports of one step each, in line with the count of passed
  // levels.
  EXPECT_EQ(steps.size(), static_cast<size_t>(c.levelsCount - 1)) << "a step per puzzle but the last";
  for (const Report& r : steps) EXPECT_EQ(r.amount, 1);
  auto result = Mode().ExtractGameOverInfo(true);
  ASSERT_NE(dynamic_cast<const M::RelaxationGameOverInfo*>(result.get()), nullptr);
  EXPECT_TRUE(result->IsSuccess);
}

INSTANTIATE_TEST_SUITE_P(Milestones, RelaxationSeasonsTest,
                         testing::Values(SeasonCase{4, 2, {2}},  // puzzle 4 is a milestone, but it ends the game
                                         SeasonCase{4, 1, {1, 2, 3}}, SeasonCase{4, 0, {}},  // 0: never
                                         SeasonCase{3, 5, {}}));

// ---- the offer of special tiles

struct OfferCase {
  bool rewardedReady;
  bool granted;
  Events expected;
  bool unlocked;
};
void PrintTo(const OfferCase& c, std::ostream* out) {
  *out << "video " << (c.rewardedReady ? "ready" : "not ready") << ", reward " << (c.granted ? "granted" : "declined");
}

class RelaxationOfferTest : public RelaxationModeTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(RelaxationOfferTest, SpecialTilesAreOfferedForAReadyVideoAndPlacedOnlyOnceGranted) {
  const OfferCase& c = GetParam();
  // Both answers must be set before the game starts, because the offer is made and answered on the
  // way to the first level start.
  rewardedReady = c.rewardedReady;
  dialogAnswer = c.granted;
  // Starting at puzzle 2 leaves room for the special pair, so a count of zero can only mean that
  // the reward was not granted.
  BuildScene(&Relaxation({{"StartLevel", 2}, {"SpeedBonusMilestone", 1}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(OfferEvents(events), c.expected);
  EXPECT_NE(std::ranges::find(events, "banner Mos_A_Banner_Relax"), events.end());
  EXPECT_EQ(Relax().SpecialTilesUnlocked(), c.unlocked);
  // The milestone is raised by hand instead of being earned by fast play. Until the tiles are
  // unlocked it places nothing.
  Relax().OnSpeedBonusMilestone();
  EXPECT_EQ(SpecialTilesOnBoard(), c.unlocked ? 2 : 0);
}

// The first case would accept the offer, yet nothing is unlocked, since without a ready video the
// question is never put.
INSTANTIATE_TEST_SUITE_P(
    Offers, RelaxationOfferTest,
    testing::Values(OfferCase{false, true, {}, false},  // no video ready: no offer at all
                    OfferCase{true, true, {"analytics RelaxRewardProposed", "dialog RewardForAd", "analytics RelaxRewardAccepted"}, true},
                    OfferCase{true, false, {"analytics RelaxRewardProposed", "dialog RewardForAd", "analytics RelaxRewardDeclined"}, false}));

TEST_F(RelaxationModeTest, UnlockedMilestoneTileWithoutRoomIsPlacedOnTheNextPuzzle) {
  rewardedReady = true;
  dialogAnswer = true;
  BuildScene(&Relaxation());
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // One of the two tiles of puzzle 1 is selected: the pair finds no room.
  Tile& first = *Board()->Tiles.front();
  // Both tiles are picked out before the first press, so the second can still be pressed once the
  // milestone has passed.
  Tile& second = *Board()->Tiles.back();
  Board()->OnTilePressed(first);
  Relax().OnSpeedBonusMilestone();
  // The pair that found no room is remembered in the transition info, which carries it over to the
  // next puzzle.
  ASSERT_TRUE(Relax().Specials().LevelTransitionInfo->HasSpecialTyle);
  EXPECT_EQ(SpecialTilesOnBoard(), 0);
  // The second press completes the only pair, which clears puzzle 1 and brings on puzzle 2 with
  // the pair still owed.
  Board()->OnTilePressed(second);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Mode().CurrentLevel, 2);
  EXPECT_EQ(SpecialTilesOnBoard(), 2);
  EXPECT_TRUE(log.Contains("Level transition replaceTiles"));
}

// ---- a restored game

TEST_F(RelaxationModeTest, RestoredGameTakesItsSeasonAndAnnouncesItOnceAtLevelZero) {
  auto& info = Relaxation({{"LevelMilestone", 2}});
  BuildScene(&info);
  std::vector<int> milestones;
  Relax().OnLevelMilestone.Subscribe([&](int level) { milestones.push_back(level); });
  auto created = info.CreateModeProgress();
  // This typed pointer only looks into the record. Ownership stays with the created pointer and
  // passes to the mode at the upload, so every change is made before that.
  auto* record = dynamic_cast<M::RelaxationModeProgress*>(created.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Season, 1);
  record->Season = 3;
  record->Level = 2;

  // The restored season is announced once, with level 0 in place of a puzzle number, and not once
  // for each of the three seasons.
  Mode().UploadProgress(std::shared_ptr<M::BasicModeProgress>(std::move(created)), info);
  EXPECT_EQ(milestones, std::vector<int>{0});
  EXPECT_EQ(log.Count("Change season"), 1u);
  EXPECT_EQ(Relax().NowSeason, 3);
  // Level 2 equals the milestone, but a season follows a cleared puzzle, so merely starting there
  // must not raise the event again.
  Mode().StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(Mode().CurrentLevel, 2);
  EXPECT_EQ(milestones, std::vector<int>{0}) << "starting the restored game begins no season";

  // The season goes back into the save.
  M::RelaxationModeProgress saved;
  saved.ExtractSaveInfo(Mode());
  EXPECT_EQ(saved.Season, 3);
}

}  // namespace
