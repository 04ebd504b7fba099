// The collection mode on the headless game scene: the start time, the stars of a finished set
// and the star-count achievement, the result of a lost set, the extra-time offer when the clock
// runs out, matched time tiles, and the collection configuration assets.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameHarness.h"
#include "modes/GameModesController.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginsGameMode.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/BasicModeProgress.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace {

namespace M = Velonti::Mosaro;
using testsupport::GameHarness;
using Report = platform::RecordingGamesService::Report;

// Shared ground for the collection tests: it installs a recording achievement service, empty
// progress and a small puzzle catalogue. A test then calls Set to write a configuration and
// StartSet to play it, and moves the game on with SetTimeLeft, ClearAndContinue and RunOutOfTime.
// The outcome is read from result, the recorded reports, the log and the sounds.
class CollectionModeTest : public GameHarness {
 protected:
  static constexpr const char* kSetCatalogue = "Levels/Sets";

  CollectionModeTest() {
    // Reset before use as well as in the destructor, so that nothing an earlier test left in the
    // singleton is carried over.
    M::SocialServices::SocialPlatformsManager::ResetInstance();
    games = new platform::RecordingGamesService();
    // The manager takes ownership here; games only observes the service and is valid until the
    // manager is reset.
    M::SocialServices::SocialPlatformsManager::Instance().SetProvider(std::unique_ptr<platform::GamesService>(games));
    M::GameModesController::Instance().SetProgress(std::make_shared<M::ProgressController>());
    // Five puzzles of one pair each, with ids that are not level numbers.
    WriteCatalogue(kSetCatalogue,
                   {{"p1", 1, {"11"}}, {"p2", 1, {"11"}}, {"p3", 1, {"11"}}, {"p4", 1, {"11"}}, {"p5", 1, {"11"}}});
  }
  ~CollectionModeTest() override { M::SocialServices::SocialPlatformsManager::ResetInstance(); }

  // A puzzle set "Modes/<name>" on the set catalogue: timer on, 300 s, thresholds (60, 150,
  // 300), the puzzles given; other fields override these.
  M::OriginsGameModeInfo& Set(const std::string& name, const std::vector<std::string>& levelIds,
                              const nlohmann::json& fields = {}) {
    nlohmann::json data = {{"LevelsSource", kSetCatalogue},
                           {"TimerEnabled", true},
                           {"TimeLimit", 300},
                           {"StarsTimeMatrix", {60, 150, 300}},
                           {"LevelIds", levelIds}};
    // Without an argument fields is a JSON null, for which update would throw. Update replaces
    // whole top-level entries, so a given StarsTimeMatrix takes the place of the default one and
    // is not merged with it.
    if (fields.is_object()) data.update(fields);
    // Casting to a reference throws std::bad_cast if the configuration was made as another type,
    // so a test cannot go on with the wrong one.
    return dynamic_cast<M::OriginsGameModeInfo&>(ModeConfiguration(M::OriginsGameModeInfo::kTypeName, name, data));
  }

  // The scene for the set, its game started and its first puzzle in place; the result of its
  // game over is kept in result.
  void StartSet(M::OriginsGameModeInfo& info) {
    BuildScene(&info);
    // Subscribed after the scene is built, because the mode must exist, and before the game
    // starts, so that no game over is missed. A game over of another type leaves result null.
    Origins().OnGameOverAction.Subscribe([this](const std::shared_ptr<M::GameOverInfo>& info) {
      result = std::dynamic_pointer_cast<M::OriginGameOverInfo>(info);
    });
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
  }

  M::OriginsGameMode& Origins() const { return dynamic_cast<M::OriginsGameMode&>(Mode()); }

  // Puts the clock at the given time left.
  void SetTimeLeft(float left) {
    M::GameTimer& timer = *Mode().Timer;
    // Adds the difference between the time elapsed and the time that should have elapsed. With a
    // limit of 300, 10 s elapsed and 20 s wanted, it adds 10 - 280 = -270, which takes the 290 s
    // left down to 20.
    timer.AddTime(timer.TimeSinceStart() - (timer.TimeLimit() - left), "test");
  }

  // Clears the puzzle in play and, when the set goes on, loads the next one as the level-passed
  // display does.
  void ClearAndContinue() {
    ASSERT_TRUE(ClearBoard());
    // Not for the last puzzle of a set: clearing that one ends the game and sets result.
    ASSERT_FALSE(result) << "the set is not over yet";
    Mode().ContinueLoadLevel();
    ASSERT_TRUE(RunUntilLevelStarted());
  }

  // Lets the clock run out in the puzzle in play.
  void RunOutOfTime() {
    // Counts the time-up lines instead of looking for one, since a test may run out of time twice
    // with the first line still in the log.
    const auto timeUps = [&] {
      return std::ranges::count_if(log.Lines(),
                                   [](const auto& line) { return line.text.find("Time is up!") != std::string::npos; });
    };
    const auto before = timeUps();
    // Leaves a moment on the clock, so that the time-up comes from the running game. The clock
    // must not be paused here.
    SetTimeLeft(0.05f);
    ASSERT_TRUE(RunUntil([&] { return timeUps() > before; }, 600));
  }

  std::vector<std::string> Achievements(Report::Kind kind) const {
    std::vector<std::string> ids;
    for (const Report& report : games->Reports()) {
      if (report.kind == kind) ids.push_back(report.id);
    }
    return ids;
  }
  // Looks only at progress reports, whatever their value; a report of steps with the same id does
  // not count.
  bool Reported(const std::string& id) const {
    const auto ids = Achievements(Report::Kind::Progress);
    return std::ranges::find(ids, id) != ids.end();
  }
  // The progress of the last report of an achievement (-1 when none).
  double LastProgress(const std::string& id) const {
    double progress = -1.0;
    for (const Report& report : games->Reports()) {
      if (report.kind == Report::Kind::Progress && report.id == id) progress = report.progress;
    }
    return progress;
  }

  platform::RecordingGamesService* games = nullptr;
  // Null until a game over arrives. A test that plays again has to reset it first, or it would
  // read the result of the game before.
  std::shared_ptr<M::OriginGameOverInfo> result;
};

TEST_F(CollectionModeTest, TheClockStartsAtTheStartTimeInEveryGame) {
  StartSet(Set("Start", {"p1", "p2"}, {{"TimeLimit", 120}, {"StartTime", 90}}));
  EXPECT_NEAR(Mode().Timer->GetTimeToShow(), 90.0f, 0.05f) << "the clock has just started";
  // Sixty default steps make one second of game time, hence 90 - 1 = 89.
  Step(60);
  EXPECT_NEAR(Mode().Timer->GetTimeToShow(), 89.0f, 0.05f);

  controller->RestartGame();
  // The restart puts the clock back at once, before the first puzzle is in place, so the value is
  // exact here.
  EXPECT_FLOAT_EQ(Mode().Timer->GetTimeToShow(), 90.0f);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_NEAR(Mode().Timer->GetTimeToShow(), 90.0f, 0.05f);
  EXPECT_EQ(std::ranges::count(events, "banner " + M::AdUnitIDs::Banner_Base()), 1) << "the banner of a new game";
}

TEST_F(CollectionModeTest, WithoutAStartTimeTheClockStartsAtTheLimit) {
  StartSet(Set("NoStart", {"p1"}, {{"TimeLimit", 120}}));
  EXPECT_NEAR(Mode().Timer->GetTimeToShow(), 120.0f, 0.05f);
}

// One row of the star table: the set's thresholds, the seconds left when the last puzzle is
// cleared, and the stars expected for them.
struct StarsCase {
  std::vector<float> thresholds;
  float timeLeft;
  int stars;
};

class CollectionStarsTest : public CollectionModeTest, public testing::WithParamInterface<StarsCase> {};

// Clears both puzzles of a set with a frozen clock at the given time left: only the last one
// ends the game, and its time left earns the stars, clamped to the time limit (300 s).
TEST_P(CollectionStarsTest, TheTimeLeftAtTheLastPuzzleEarnsTheStars) {
  const StarsCase& c = GetParam();
  StartSet(Set("Stars", {"p2", "p4"}, {{"StarsTimeMatrix", c.thresholds}}));
  ClearAndContinue();
  // CurrentLevel counts from 1, so 2 means the second puzzle is in play.
  EXPECT_EQ(Mode().CurrentLevel, 2);
  // A running clock would lose time while the board is cleared, and the cases that sit exactly on
  // a threshold would no longer test it.
  Mode().Timer->PauseTimer();
  SetTimeLeft(c.timeLeft);
  ASSERT_TRUE(ClearBoard());

  ASSERT_TRUE(result);
  EXPECT_TRUE(result->IsSuccess);
  EXPECT_EQ(result->StarsCount, c.stars);
  EXPECT_EQ(Origins().Stars, c.stars);
  EXPECT_EQ(result->PuzzlesClearedCount, 2);
  EXPECT_EQ(result->PuzzlesTotalCount, 2);
  EXPECT_EQ(result->CollectionName, "Stars");
  // The result keeps the time left as it was, 350 included; only the stars use the clamped value.
  EXPECT_FLOAT_EQ(result->TimeLeft, c.timeLeft);
  // The result says 2 cleared while the mode's own counter stays at 1, so the two must not be used
  // for each other.
  EXPECT_EQ(Mode().LevelsPassed, 1) << "the last puzzle is not counted";

  // The game over saved the set's title with its stars before the star count was reported.
  auto title = std::dynamic_pointer_cast<M::OriginsTitleModeInfo>(
      M::GameModesController::Instance().Progress().FindTitle("Stars"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->Stars, c.stars);
  // Progress is a share of 24 stars: 3 stars give 12.5. With no stars a report of 0 is still made,
  // as LastProgress would otherwise return -1.
  EXPECT_DOUBLE_EQ(LastProgress("AstroLogical"), c.stars / 24.0 * 100.0);
}

// Each threshold is the highest time left for its number of stars, itself included: up to 60 earns
// one, up to 150 two, up to 300 three. So 150 earns two, and 280 lies beyond a last threshold of
// 250 and earns none.
INSTANTIATE_TEST_SUITE_P(Thresholds, CollectionStarsTest,
                         testing::Values(StarsCase{{60, 150, 300}, 200, 3}, StarsCase{{60, 150, 300}, 150, 2},
                                         StarsCase{{60, 150, 300}, 20, 1}, StarsCase{{60, 150, 300}, 0, 1},
                                         StarsCase{{60, 150, 300}, 350, 3},  // more than the limit: counts as 300
                                         StarsCase{{60, 150, 250}, 280, 0}));

TEST_F(CollectionModeTest, TheStarCountAchievementSumsTheStoredStarsOfEverySet) {
  auto title = [](const std::string& name, int stars) {
    auto made = std::make_shared<M::OriginsTitleModeInfo>();
    made->FileName = name;
    made->Stars = stars;
    return made;
  };
  struct Case {
    std::vector<std::shared_ptr<M::BaseTitleModeInfo>> stored;
    double progress;
  };
  auto plain = std::make_shared<M::BaseTitleModeInfo>();
  plain->FileName = "Endless";
  // The expected values are 6/24 = 25, 3/24 = 12.5 and 100. In the second case the stored 3 stars
  // stand in for this game's 1 and are not added to it; in the third, 25/24 would be about 104 and
  // is held at 100. A title without stars adds nothing.
  const std::vector<Case> cases = {
      {{title("Other A", 3), plain, title("Other B", 2)}, 6.0 / 24.0 * 100.0},  // 3 + 2 + this set's 1
      {{title("Sum", 3)}, 3.0 / 24.0 * 100.0},  // a better result stored earlier for this set counts
      {{title("A", 3), title("B", 3), title("C", 3), title("D", 3), title("E", 3), title("F", 3), title("G", 3),
        title("H", 3)},
       100.0}};  // 25 stars: at most 100
  // The name has to match the stored title of the second case, as that is how the set finds its
  // own earlier result.
  StartSet(Set("Sum", {"p1"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // Each case gets its own store, because the game over saves this set's title and would change
    // the sum of the next case.
    auto store = std::make_shared<M::ProgressController>();
    store->ModsTitleSave = c.stored;
    M::GameModesController::Instance().SetProgress(store);
    games->ClearReports();
    Mode().Timer->PauseTimer();
    SetTimeLeft(20);  // one star
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->StarsCount, 1);
    EXPECT_DOUBLE_EQ(LastProgress("AstroLogical"), c.progress);
    // Cleared before the restart, so that the check in the next round cannot pass on the old
    // result.
    result.reset();
    controller->RestartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
  }
}

TEST_F(CollectionModeTest, RunningOutOfTimeWithoutAVideoLosesTheSetWhereItStands) {
  StartSet(Set("Lost", {"p1", "p2", "p3", "p4", "p5"}));
  ClearAndContinue();
  ClearAndContinue();
  EXPECT_EQ(Mode().CurrentLevel, 3);
  // Empties both records, so that the counts below cover only the time-up.
  TakeSounds();
  TakeEvents();
  RunOutOfTime();

  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Time is up!"));
  // No rewarded video is ready in this test, so the set is lost at once, without the offer of
  // extra time.
  EXPECT_TRUE(log.Contains("Rewarded isnt ready"));
  EXPECT_EQ(std::ranges::count(events, "dialog TimeInBottle TimeInABottle_Message"), 0);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_EQ(result->PuzzlesClearedCount, 2) << "two cleared, the third lost";
  EXPECT_EQ(result->PuzzlesTotalCount, 5);
  // A finished set with 0 s left would earn one star; a lost one earns none, whatever the
  // thresholds say.
  EXPECT_EQ(result->StarsCount, 0);
  EXPECT_FLOAT_EQ(result->TimeLeft, 0.0f);
  EXPECT_EQ(std::ranges::count(TakeSounds(), "timeup"), 1);
  EXPECT_TRUE(Reported("ForcedPerspective")) << "the stack was never turned";
  EXPECT_FALSE(Reported("AstroLogical")) << "only a finished set counts stars";
}

TEST_F(CollectionModeTest, ForcedPerspectiveNeedsAGameWithoutAnyTurnOfTheStack) {
  StartSet(Set("Turned", {"p1", "p2"}));
  Engine().Input().ScheduleKey(NextFrame(), platform::Key::Right);
  // The key is scheduled for the coming frame, so the game has to step before the turn can be
  // seen.
  Step(2);
  EXPECT_TRUE(Origins().GroupRotated());
  RunOutOfTime();
  ASSERT_TRUE(result);
  EXPECT_FALSE(Reported("ForcedPerspective"));

  // Playing again is a new game: its own turns count, not those of the game before.
  result.reset();
  controller->RestartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(ClearBoard());
  Mode().ContinueLoadLevel();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->IsSuccess);
  // The reports were not cleared, but the check after the first game found none, so this one comes
  // from the second game. Here the set was won, while the test before earns the achievement with a
  // loss: only the absence of turns matters.
  EXPECT_TRUE(Reported("ForcedPerspective"));
}

TEST_F(CollectionModeTest, DecliningTheExtraTimeEndsTheGameAndGrantingItLetsTheClockRunOn) {
  // Extra time is offered only when a rewarded video is ready.
  rewardedReady = true;
  StartSet(Set("Bottle", {"p1", "p2"}, {{"TimeInBottle", 25}}));
  TakeSounds();
  TakeEvents();

  // The answer is set in advance, because the dialog is opened and answered while RunOutOfTime is
  // still running.
  dialogAnswer = true;
  RunOutOfTime();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"dialog TimeInBottle TimeInABottle_Message"}));
  EXPECT_FALSE(result);
  EXPECT_EQ(std::ranges::count(TakeSounds(), "timeup"), 2) << "at the time-up and once more when the dialog closes";
  EXPECT_FALSE(Mode().Timer->Stopped());
  const float granted = Mode().Timer->GetTimeToShow();
  // The clock may already have run for a few frames after the grant, so the tolerance is wider and
  // the next check starts from the measured value, not from 25.
  EXPECT_NEAR(granted, 25.0f, 0.2f);
  Step(60);
  EXPECT_NEAR(Mode().Timer->GetTimeToShow(), granted - 1.0f, 0.05f);

  // The next time-up asks again; this time the player declines.
  dialogAnswer = false;
  RunOutOfTime();
  // The first dialog was taken out of the events above, so this one belongs to the second time-up.
  EXPECT_EQ(std::ranges::count(events, "dialog TimeInBottle TimeInABottle_Message"), 1);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_EQ(result->PuzzlesClearedCount, 0) << "lost in the first puzzle";
  EXPECT_EQ(std::ranges::count(TakeSounds(), "timeup"), 2);
}

TEST_F(CollectionModeTest, MatchedTimeTilesAddTheirSecondsToTheClockAndTheAchievement) {
  // Replaces the fixture's catalogue, so it has to come before StartSet. The puzzle is a single
  // pair of time tiles of 12000 ms each, 24 s together.
  WriteContent(std::string(kSetCatalogue) + ".xml",
               "<LevelsInfo><Levels Id=\"t\" Rotation=\"0\" Difficulty=\"1\"><TileStructure><Layers><Rows>11</Rows>"
               "</Layers></TileStructure><TileImages><Tile Count=\"2\" Url=\"TimeTile-0\" Time=\"12000\"/>"
               "</TileImages></Levels></LevelsInfo>");
  styleSet->AudioClips.Get()->SpecialMatchTimeTile.Set(std::make_shared<platform::AudioClip>("timetile"));
  // Chosen so that the bonus changes the stars: 100 s left would earn one star, 124 s earn two.
  StartSet(Set("Time", {"t"}, {{"StarsTimeMatrix", {100, 200, 400}}}));
  Mode().Timer->PauseTimer();  // the tiles keep their seconds
  SetTimeLeft(100);
  TakeSounds();
  ASSERT_TRUE(PlayPair());

  // The achievement counts seconds as steps, with both tiles in one report: 12 + 12 = 24.
  EXPECT_NE(std::ranges::find(games->Reports(), Report{Report::Kind::Steps, "TimeTileTiger", 0.0, 24}),
            games->Reports().end());
  EXPECT_EQ(std::ranges::count(TakeSounds(), "timetile"), 1);
  ASSERT_TRUE(result) << "the only puzzle was cleared";
  // The 24 seconds are added to the 100 before the game over is built, although the same match
  // also ends the set.
  EXPECT_FLOAT_EQ(result->TimeLeft, 124.0f);
  EXPECT_EQ(result->StarsCount, 2);
}

TEST_F(CollectionModeTest, AChainLongerThanTenPlaysTheChainLossSoundWhenLost) {
  M::CommonAudioClips& common = *commonClips;
  common.ChainLossAudioClip.Set(std::make_shared<platform::AudioClip>("chainloss"));
  StartSet(Set("Chain", {"p1"}));
  TakeSounds();
  // Raises the event directly, without playing a chain. A chain of 10 stays silent and 11 is the
  // first to sound, which fixes the limit as strictly more than ten.
  Mode().ScoreController->OnSpeedBonusLoss.Invoke(10);
  EXPECT_TRUE(TakeSounds().empty());
  Mode().ScoreController->OnSpeedBonusLoss.Invoke(11);
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"chainloss"}));
}

TEST_F(CollectionModeTest, AMatrixWithoutThreeThresholdsIsLoggedAndUsedAsItIs) {
  for (const nlohmann::json& matrix : {nlohmann::json::array({60, 150}), nlohmann::json::array({60, 150, 300, 400})}) {
    SCOPED_TRACE(matrix.dump());
    log.Clear();
    // The size is part of the name, so the two matrices become separate configurations, Matrix2
    // and Matrix4.
    auto& info = Set("Matrix" + std::to_string(matrix.size()), {"p1"}, {{"StarsTimeMatrix", matrix}});
    // The matrix is checked when the mode is created. The error does not stop the creation, and
    // the configuration keeps its matrix unchanged.
    auto mode = info.CreateGameMode(World());
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Stars time matrix incorrect!"));
    ASSERT_TRUE(dynamic_cast<M::OriginsGameMode*>(mode.get()));
    EXPECT_EQ(info.StarsTimeMatrix.size(), matrix.size());
  }
  log.Clear();
  auto mode = Set("Matrix3", {"p1"}).CreateGameMode(World());
  EXPECT_FALSE(log.Contains("Stars time matrix incorrect!"));
  // With two thresholds a time left beyond both earns nothing.
  EXPECT_EQ(M::OriginsGameMode::StarsFor(100, {60, 150}), 2);
  EXPECT_EQ(M::OriginsGameMode::StarsFor(200, {60, 150}), 0);
}

TEST_F(CollectionModeTest, CollectionsNameTheirSetsAndPicturesByResourcePath) {
  Set("Basics_1", {"p1", "p2"}, {{"StartTime", 90}});
  Set("Basics_2", {"p3"});
  WriteContent("Collections/Basics.json", R"({"type": "OriginsCollection", "Name": "Basics",
      "NameLocolizationKey": "Collection_Basics", "CollectionImage": "textures/basics",
      "OriginsSet": ["Modes/Basics_1", "Modes/Basics_2"], "PackImages": ["textures/b1", "textures/b2"]})");
  WriteContent("Collections/All.json", R"({"type": "OriginsCollectionSet", "Collections": ["Collections/Basics"]})");

  auto* all = Engine().Content().Load<M::OriginsCollectionSet>("Collections/All");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->Collections.size(), 1u);
  M::OriginsCollection* basics = all->Collections[0].Get();
  ASSERT_TRUE(basics);
  EXPECT_EQ(basics->Name, "Basics");
  EXPECT_EQ(basics->AssetName(), "Basics");
  EXPECT_EQ(basics->NameLocolizationKey, "Collection_Basics");
  EXPECT_EQ(basics->CollectionImage.Path(), "textures/basics");
  ASSERT_EQ(basics->OriginsSet.size(), 2u);
  ASSERT_EQ(basics->PackImages.size(), 2u);
  EXPECT_EQ(basics->PackImages[1].Path(), "textures/b2");
  M::OriginsGameModeInfo* first = basics->OriginsSet[0].Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->LevelIds, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_FLOAT_EQ(first->StartTime, 90.0f);
  EXPECT_TRUE(basics->GetSetAvailability(1));

  // The set's records: its save file and its title carry the set's name.
  auto record = first->CreateModeProgress();
  ASSERT_TRUE(dynamic_cast<M::OriginsModeProgress*>(record.get()));
  // The configuration has no name field of its own; the record takes the last part of the resource
  // path Modes/Basics_1.
  EXPECT_EQ(record->FileName(), "Basics_1");
  auto title = first->CreateTitleModeInfo();
  ASSERT_TRUE(dynamic_cast<M::OriginsTitleModeInfo*>(title.get()));
  EXPECT_EQ(title->FileName, "Basics_1");
  // The stored type is that of the set's configuration, not of the game mode it creates.
  EXPECT_EQ(title->ModeType, "Velonti.Mosaro.OriginsGameModeInfo");

  M::OriginsCollection extra;
  all->AddNewCollection(&extra);
  // The set refers to the very object passed in and makes no copy, so whoever adds a collection
  // has to keep it alive for as long as the set uses it.
  EXPECT_EQ(all->Collections.back().Get(), &extra);
}

}  // namespace
