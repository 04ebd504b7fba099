// The mode framework on the headless game scene: the life of a game with its events, pauses by
// the board and by the player, restarts, the choice of levels, and saving while a board is
// still falling into place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/GameHooks.h"
#include "board/Xml/LevelInfoParser.h"
#include "board/TilesBlockerProcessor.h"
#include "support/GameHarness.h"
#include "modes/PlainGameMode.h"
#include "progress/BasicModeProgress.h"
#include "progress/ProgressController.h"

namespace {

namespace M = Velonti::Mosaro;
using testsupport::GameHarness;
using Events = std::vector<std::string>;

// TakeEvents and TakeSounds hand over what was recorded and empty it, so each exact comparison
// covers just the time since the last take. Sixty frames make one second, which is how the frame
// counts in these tests relate to the time limits.
class ModeFrameworkTest : public GameHarness {
 protected:
  // A scene with a plain mode of the given configuration fields, its game started and its
  // first board in place; the recorded events are cleared.
  void StartedGame(const nlohmann::json& fields = {}) {
    // A failed ASSERT returns from this helper alone, which is also why it must return void.
    // Without fields the mode runs on its default configuration.
    BuildScene(&Configuration("Plain", fields));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    TakeEvents();
    TakeSounds();
  }

  // True only when both the clock and the tile input are on. Expecting true therefore proves that
  // a resume restored both, while expecting false is met as soon as one of them is off.
  bool Running() const { return !Mode().Timer->Paused() && tilesController->IsInteractionEnabled; }
};

TEST_F(ModeFrameworkTest, OneGameRunsThroughItsEventsInOrder) {
  // The limit of 20 s leaves room to clear level 1 and start level 2 before time is up. The wait
  // for the end below allows 25 s of frames.
  BuildScene(&Configuration("Life", {{"TimerEnabled", true}, {"TimeLimit", 20}}));
  EXPECT_EQ(TakeEvents(), (Events{"music music", "OnInitDone"}));
  EXPECT_TRUE(log.Contains("Creating game mode <Velonti.Mosaro.PlainGameModeInfo>..."));

  controller->StartGame();
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_EQ(TakeEvents(), (Events{"analytics GameStart Life", "OnGameStarted"})) << "nothing is built in the same frame";
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(TakeEvents(), (Events{"OnLevelLoaded", "OnLevelBuilt", "OnLevelStarted"}));
  EXPECT_EQ(BoardValues().size(), 2u) << "level 1";
  const std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "impact"), 2) << "one impact per tile";

  // Clearing level 1: the level counts go up before the next level is chosen, so level 2 follows.
  ASSERT_TRUE(ClearBoard());
  // Only the passing of the level is recorded here, though CurrentLevel is already 2: the next
  // board is loaded some frames later, so the level number runs ahead of the board for a while.
  EXPECT_EQ(TakeEvents(), (Events{"OnLevelPassed"}));
  EXPECT_EQ(Mode().CurrentLevel, 2);
  EXPECT_EQ(Mode().LevelsPassed, 1);
  EXPECT_GT(Mode().ScoreController->Score(), 0);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(TakeEvents(), (Events{"OnLevelLoaded", "OnLevelBuilt", "OnLevelStarted"}));
  EXPECT_EQ(BoardValues().size(), 4u) << "level 2 has two rows";

  // The clock runs out: the game ends as a pause by the player.
  ASSERT_TRUE(RunUntil([&] { return !controller->GameStarted; }, 60 * 25));
  // The order matters: the end is reported to analytics first, then the game pauses and the sound
  // with it, and the result is shown last.
  EXPECT_EQ(TakeEvents(), (Events{"analytics GameEnd TimeIsUp", "OnGamePaused", "sound paused", "GameOver lost"}));
  EXPECT_TRUE(log.Contains("Game over! Success: False"));
  EXPECT_TRUE(controller->GamePaused);
  EXPECT_TRUE(M::GameHooks::Of(platform::Engine::Current().World()).GamePaused());
  EXPECT_FALSE(tilesController->IsInteractionEnabled);
  // The board object has to outlive its tiles here: a null board would not satisfy the wait, only
  // one whose tile list has become empty.
  ASSERT_TRUE(RunUntil([&] { return Board() && Board()->Tiles.empty(); }, 600)) << "the tiles fly away, then go";

  // Playing again.
  const int scoreBefore = Mode().ScoreController->Score();
  // Without points on the board, the later check that the restart sets the score to 0 would prove
  // nothing.
  ASSERT_GT(scoreBefore, 0);
  controller->RestartGame();
  // The restart reports its own GameEnd although the game had already ended with TimeIsUp, and no
  // second GameStart or OnGameStarted follows. The sound has to be unpaused because the game over
  // paused it.
  EXPECT_EQ(TakeEvents(), (Events{"analytics GameEnd Restart", "OnGameRestarted", "sound unpaused"}));
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_FALSE(controller->GamePaused);
  EXPECT_EQ(Mode().CurrentLevel, 1);
  EXPECT_EQ(Mode().LevelsPassed, 0);
  EXPECT_EQ(Mode().ScoreController->Score(), 0);
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(TakeEvents(), (Events{"OnLevelLoaded", "OnLevelBuilt", "OnLevelStarted"}));
  EXPECT_TRUE(Running()) << "the player's pause of the game over is lifted by the restart";
}

// The four rows cover each pairing of who pauses and who resumes. Only a player's pause followed
// by a board's resume stays paused; a player's resume lifts either kind.
TEST_F(ModeFrameworkTest, ABoardResumeLiftsOnlyABoardPause) {
  struct Case {
    const char* name;
    bool pauseByUser;
    bool resumeByUser;
    bool runningAfter;
  };
  for (const Case& c : {Case{"board, board", false, false, true}, Case{"player, board", true, false, false},
                        Case{"board, player", false, true, true}, Case{"player, player", true, true, true}}) {
    SCOPED_TRACE(c.name);
    // The scene is built in the first round only and the same game serves all four rows, so each
    // round must leave it running with its records emptied.
    if (!controller) StartedGame();
    // The board speaks through its request events instead of calling the controller, so this also
    // covers the controller's subscription to them.
    auto board = [&](bool pause) {
      (pause ? tilesController->OnGameTimerPauseRequest : tilesController->OnGameTimerResumeRequest).Invoke();
    };
    if (c.pauseByUser) controller->PauseGame(true); else board(true);
    EXPECT_FALSE(Running());
    if (c.resumeByUser) controller->ResumeGame(true); else board(false);
    EXPECT_EQ(Running(), c.runningAfter);
    const Events sounds = TakeSounds();
    // The pause and resume sounds belong to the player's actions. A board's request is silent even
    // when it does stop or start the game.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pause"), c.pauseByUser ? 1 : 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "resume"), c.resumeByUser ? 1 : 0);
    if (!c.runningAfter) {
      // The player's own resume still works.
      controller->ResumeGame(true);
      EXPECT_TRUE(Running());
    }
    // The extra resume above may have added a sound, which would spoil the counts of the next row
    // if it stayed recorded.
    TakeEvents();
    TakeSounds();
  }
}

TEST_F(ModeFrameworkTest, TheClockOnlyCountsWhileTheGameRuns) {
  StartedGame();
  // The argument false marks the pause as the board's. While paused the clock must not move at
  // all, hence the exact comparison; after the resume 60 frames add 1 s, give or take three
  // frames.
  const float before = Mode().Timer->TimeSinceStart();
  controller->PauseGame(false);
  Step(60);
  EXPECT_FLOAT_EQ(Mode().Timer->TimeSinceStart(), before);
  controller->ResumeGame(false);
  Step(60);
  EXPECT_NEAR(Mode().Timer->TimeSinceStart(), before + 1.0f, 0.05f);
}

TEST_F(ModeFrameworkTest, RestartWhileTheNextLevelWaitsCancelsThatLoad) {
  StartedGame();
  ASSERT_TRUE(ClearBoard());
  ASSERT_EQ(TakeEvents(), (Events{"OnLevelPassed"}));
  controller->RestartGame();  // the 0.5 s wait for level 2 is still running
  // Three seconds are far more than the 0.5 s wait, so a load that survived the restart would have
  // shown up as a second OnLevelLoaded or as the four tiles of level 2.
  Step(180);
  const Events events = TakeEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnLevelLoaded"), 1) << ::testing::PrintToString(events);
  EXPECT_EQ(Mode().CurrentLevel, 1);
  EXPECT_EQ(BoardValues().size(), 2u) << "level 1, not level 2";
}

TEST_F(ModeFrameworkTest, RestartDuringTheFlyAwayKeepsTheNewBoard) {
  // With a limit of 1 s the game ends after about 60 frames, well inside the 120 allowed. The
  // restart then falls into the few frames in which the old tiles are still leaving.
  StartedGame({{"TimerEnabled", true}, {"TimeLimit", 1}});
  ASSERT_TRUE(RunUntil([&] { return !controller->GameStarted; }, 120));
  Step(3);  // the fly-away animation is under way
  controller->RestartGame();
  ASSERT_TRUE(RunUntilLevelStarted());  // longer than the rest of the fly-away would have taken
  // Half a second stays below the limit of 1 s. Stepping further would end the new game as well
  // and empty its board for a valid reason.
  Step(30);                             // and the new clock is not yet out of time
  EXPECT_EQ(BoardValues().size(), 2u) << "the cancelled animation does not destroy the new board";
}

TEST_F(ModeFrameworkTest, LevelsAreDrawnByGradeWithinTheBalanceAndTakenByIdBeyondIt) {
  // Levels 1 and 2 have grade 1, level 3 has grade 2, levels 4 and 5 have grade 3. The balance has
  // three entries: at least grade 3, grade 2, grade 3. So level number 1 may draw 4 or 5, number 2
  // gets 3, number 3 again 4 or 5. Numbers 4 and 5 lie past the balance and take the level with
  // that id; number 6 has none.
  WriteCatalogue("Levels/Graded", {{"1", 1, {"11"}}, {"2", 1, {"11"}}, {"3", 2, {"11"}}, {"4", 3, {"11"}}, {"5", 3, {"11"}}});
  StartedGame({{"LevelsSource", "Levels/Graded"}, {"LevelsBalance", {{{"MinDifficulty", 3}}, 2, 3}}});
  struct Case {
    int level;
    std::vector<std::string> ids;  // the ones it may be
  };
  for (const Case& c : {Case{1, {"4", "5"}}, Case{2, {"3"}}, Case{3, {"4", "5"}}, Case{4, {"4"}}, Case{5, {"5"}},
                        Case{6, {}}}) {
    SCOPED_TRACE(c.level);
    // GetNextLevel chooses by CurrentLevel, so setting the number is enough and no game has to be
    // played up to it.
    Mode().CurrentLevel = c.level;
    // A grade can match several levels, so the draw is repeated. Each result must be a permitted
    // one, but the test does not demand that every permitted level turns up.
    for (int draw = 0; draw < 8; ++draw) {
      const M::Xml::Level* level = Mode().GetNextLevel();
      if (c.ids.empty()) {
        EXPECT_EQ(level, nullptr);
        continue;
      }
      ASSERT_NE(level, nullptr);
      EXPECT_NE(std::ranges::find(c.ids, level->Id.value_or("")), c.ids.end()) << *level->Id;
    }
  }
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "no level for level number 6"));
}

TEST_F(ModeFrameworkTest, ANewBoardWithoutAPairIsReshuffledWhenItsLevelStarts) {
  // A row of four whose free ends show different faces: nothing can be matched.
  WriteContent("Levels/Stuck.xml",
               "<LevelsInfo><Levels Id=\"1\" Rotation=\"0\" Difficulty=\"1\"><TileStructure X=\"4\" Y=\"1\">"
               "<Layers><Rows>abab</Rows></Layers></TileStructure><TileImages><Tile Count=\"2\" Url=\"3\" Code=\"a\"/>"
               "<Tile Count=\"2\" Url=\"5\" Code=\"b\"/></TileImages></Levels></LevelsInfo>");
  BuildScene(&Configuration("Stuck", {{"LevelsSource", "Levels/Stuck"}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  const auto sounds = TakeSounds();
  // The sound shows that a reshuffle began by itself at the level start. The reshuffle goes on
  // over later frames, so the board is searched for a pair only after it has finished.
  EXPECT_NE(std::ranges::find(sounds, "reshuffle"), sounds.end());
  EXPECT_TRUE(RunUntil([&] { return !tilesController->ReshuffleInProgress; }));
  EXPECT_TRUE(M::TilesBlockerProcessor::HasPosibleMatchPairs(*Board()));
}

class MissingLevelTest : public ModeFrameworkTest, public ::testing::WithParamInterface<nlohmann::json> {};

// A game that reaches a level its catalogue lacks cannot go on: it ends as lost instead of
// staying without a board.
TEST_P(MissingLevelTest, TheGameEndsAsLost) {
  // The parameter is the set of configuration fields that leads the game to a level it cannot
  // find.
  BuildScene(&Configuration("Missing", GetParam()));
  controller->StartGame();
  // No level ever starts here, so waiting for one would fail; a fixed second of frames gives the
  // game time to end.
  Step(60);
  EXPECT_TRUE(Board() == nullptr || Board()->Tiles.empty());
  const Events seen = TakeEvents();
  // A missing level is reported with the same reason as a clock that ran out, so analytics alone
  // cannot tell the two apart.
  EXPECT_NE(std::ranges::find(seen, "analytics GameEnd TimeIsUp"), seen.end());
  EXPECT_NE(std::ranges::find(seen, "GameOver lost"), seen.end());
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "No level to build for level number"));
}

// In the first case the balance asks for grade 7 at level 1, which the catalogue does not offer.
// In the second the game starts at number 5, past the last level.
INSTANTIATE_TEST_SUITE_P(AtTheStartAndBeyondTheCatalogue, MissingLevelTest,
                         ::testing::Values(nlohmann::json{{"LevelsBalance", {7}}}, nlohmann::json{{"StartLevel", 5}}));

// Saves while the tiles are still falling, reads the file back, then lets the level start and
// compares the saved places with those where the tiles came to rest.
TEST_F(ModeFrameworkTest, ASaveDuringTheBuildAnimationStoresTheRestingPlaces) {
  BuildScene(&Configuration("Falling", {{"StartLevel", 2}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntil([&] { return Board() != nullptr; }, 10));
  Step(5);
  // The stash holds the resting places while the tile objects are elsewhere. If it were empty at
  // this point, the save would not be exercising the case at all.
  ASSERT_TRUE(Mode().TilePositionsStash.has_value());
  const std::vector<glm::vec3> inFlight = BoardPositions();
  ASSERT_EQ(inFlight.size(), 4u);

  controller->SaveProgress();
  // The mode's own info creates the empty record, so the XML is read into the type that belongs to
  // this mode. The file carries the configuration's name.
  auto record = Mode().GameInfo->CreateModeProgress();
  std::ifstream in(DataDir() / "Falling.xml");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty()) << "the record file was written";
  ASSERT_TRUE(M::ProgressController::FromXml(text, *record));

  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_FALSE(Mode().TilePositionsStash.has_value()) << "the stash lives while the tiles fall";
  const std::vector<glm::vec3> resting = BoardPositions();
  // The sizes must agree before the loop indexes both lists. Tiles are compared by position in the
  // list, so the record has to keep the board's order.
  ASSERT_EQ(record->TilesInfo.size(), resting.size());
  for (size_t i = 0; i < resting.size(); ++i) {
    SCOPED_TRACE(i);
    // This keeps the test honest: had the tiles already landed, saving their current positions
    // would pass the comparisons below as well.
    EXPECT_GT(std::abs(inFlight[i].y - resting[i].y), 1.0f) << "the tile was in flight when saved";
    EXPECT_NEAR(record->TilesInfo[i].Position.x, resting[i].x, 1e-4f);
    EXPECT_NEAR(record->TilesInfo[i].Position.y, resting[i].y, 1e-4f);
    EXPECT_NEAR(record->TilesInfo[i].Position.z, resting[i].z, 1e-4f);
  }
  EXPECT_EQ(record->Level, 2);
}

TEST_F(ModeFrameworkTest, WithoutTheTimerSwitchTheClockCountsButTimeUpChangesNothing) {
  StartedGame({{"TimerEnabled", false}, {"TimeLimit", 2}});
  // Four seconds take the clock well past its limit of 2 s, yet neither an event nor a countdown
  // or time-up sound may appear.
  Step(60 * 4);
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_EQ(TakeEvents(), Events{});
  const Events sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timeup"), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "countdown"), 0);
  EXPECT_GE(Mode().Timer->TimeSinceStart(), 2.0f);
  EXPECT_TRUE(Running());
}

TEST_F(ModeFrameworkTest, WithTheTimerSwitchTheLastSecondsAreCountedDown) {
  StartedGame({{"TimerEnabled", true}, {"TimeLimit", 3}});
  ASSERT_TRUE(RunUntil([&] { return !controller->GameStarted; }, 60 * 4));
  const Events sounds = TakeSounds();
  EXPECT_GE(std::count(sounds.begin(), sounds.end(), "countdown"), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timeup"), 1);
  // The sounds of the countdown were taken above, so the added time must account for the single
  // sound that is left, even with the game already over.
  Mode().Timer->AddTime(5.0f, M::GameTimer::TIME_ADD_REASON_BONUS);
  EXPECT_EQ(TakeSounds(), Events{"timeadded"});
}

TEST_F(ModeFrameworkTest, TheBackdropIsMadeOnceAndReused) {
  // The builder must be registered before the scene is built, because the mode makes its backdrop
  // while it is being initialised. Naming the root lets the test count the copies in the world.
  Engine().Content().RegisterBuilder("test/Backdrop", [](platform::SceneObject& root, const nlohmann::json&) {
    root.SetName("Backdrop");
  });
  StartedGame({{"EnvironmentTemplate", "test/Backdrop"}});
  auto backdrops = [&] {
    return std::ranges::count_if(World().RootObjects(), [](const platform::SceneObject* o) { return o->Name() == "Backdrop"; });
  };
  EXPECT_EQ(backdrops(), 1) << "made with the mode, reused by StartGame";
  ASSERT_NE(Mode().EnvironmentObject(), nullptr);
  EXPECT_EQ(Mode().EnvironmentObject()->Name(), "Backdrop");
  controller->RestartGame();
  Step();
  EXPECT_EQ(backdrops(), 1);
}

// A mode kind that overrides nothing but its type.
class BareMode : public M::BasicGameMode {
 public:
  using BasicGameMode::BasicGameMode;
  M::GameModeType ModeType() const override { return M::GameModeType::Dash; }
};

// A mode kind that counts the overridable steps of its initialisation.
class CountingMode : public BareMode {
 public:
  using BareMode::BareMode;
  int pools = 0;
  int audio = 0;
  int backdrop = 0;

 protected:
  // Each override counts and then calls the base, so the mode is still set up properly and the
  // checks on its controller and audio clip hold.
  void poolObjectsForMode() override {
    ++pools;
    BareMode::poolObjectsForMode();
  }

 public:
  void InitAudio(M::GameModesAudioClips* clips) override {
    ++audio;
    BareMode::InitAudio(clips);
  }
  void setEnvironmentOnScene(const platform::ObjectTemplate* environment) override {
    ++backdrop;
    BareMode::setEnvironmentOnScene(environment);
  }
};

TEST_F(ModeFrameworkTest, AModeKindsOverridesRunDuringItsInitialisation) {
  BuildScene(&Configuration("Kinds"));
  auto& info = *controller->GameModeInfo;
  // Virtual calls made inside a base class constructor do not reach a derived class. Counts of 1
  // therefore show that Create runs the initialisation after the whole object exists, and that it
  // does so once.
  auto mode = M::BasicGameMode::Create<CountingMode>(info, World());
  EXPECT_EQ(mode->pools, 1);
  EXPECT_EQ(mode->audio, 1);
  EXPECT_EQ(mode->backdrop, 1);
  EXPECT_EQ(mode->Controller.Get(), tilesController);
  EXPECT_EQ(tilesController->RotationAudioClip, commonClips->RotationAudioClip.Get());
  // Create has already initialised the mode, so a second call is refused with an exception instead
  // of pooling objects twice.
  EXPECT_THROW(mode->Initialize(), std::logic_error);

  auto restored = M::BasicGameMode::Restore<CountingMode>(std::make_shared<M::BasicModeProgress>(), info, World());
  EXPECT_EQ(restored->pools, 1);
  EXPECT_EQ(restored->audio, 1);
  EXPECT_EQ(restored->backdrop, 0) << "a restored game leaves the backdrop to StartGame";
}

TEST_F(ModeFrameworkTest, TheBaseModeHasNoResultRecord) {
  BuildScene(&Configuration("Bare"));
  auto mode = M::BasicGameMode::Create<BareMode>(*controller->GameModeInfo, World());
  // A try block is used because the message itself is checked. Only its start and the class name
  // are compared, which leaves the exact spelling of the type open.
  try {
    mode->ExtractGameOverInfo(true);
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("ExtractGameOverInfo Not Implemented for "));
    EXPECT_NE(std::string(error.what()).find("BareMode"), std::string::npos) << error.what();
  }
}

}  // namespace
