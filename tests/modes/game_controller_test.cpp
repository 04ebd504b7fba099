// The game controller and the holder of the chosen mode: making the mode, saving and
// continuing through the progress store, the last-played lookup and the collection check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/GameHarness.h"
#include "modes/GameModesController.h"
#include "modes/GameSceneServices.h"
#include "modes/ModeAssetTypes.h"
#include "modes/PlainGameMode.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/BasicModeProgress.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "services/Ads/AdsManager.h"
#include "services/Audio/SoundManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace {

namespace M = Velonti::Mosaro;
using testsupport::GameHarness;
using Events = std::vector<std::string>;

// A configuration's name is also the name of its record file and of its title in the store, so
// tests and cases that must not see each other's saves use different names.
class GameControllerTest : public GameHarness {
 protected:
  // A configuration of the endless mode, whose games the store offers to continue.
  M::BasicGameModeInfo& Continuable(const std::string& name, const nlohmann::json& fields = {}) {
    return ModeConfiguration("DashGameModeInfo", name, fields);
  }

  // Asks the holder on each call, because the tests replace the store after a restart; a reference
  // kept across SetProgress could be to the old one.
  M::ProgressController& Store() { return M::GameModesController::Instance().Progress(); }
  // Tells just that a record was written, not that it can be read.
  bool RecordFileExists(const std::string& name) const { return std::filesystem::exists(DataDir() / (name + ".xml")); }
};

TEST_F(GameControllerTest, QuittingMidPuzzleAndContinuingRebuildsTheSameBoard) {
  // Level 2 has four tiles, so one pair can be played and another is left to be saved.
  BuildScene(&Continuable("Endless", {{"StartLevel", 2}, {"TimerEnabled", true}, {"TimeLimit", 100}}));
  EXPECT_FALSE(controller->HasSavedGame());
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(PlayPair());
  // Gives the played pair time to leave the board before its state is taken down.
  Step(60);
  const std::vector<int> values = BoardValues();
  const std::vector<glm::vec3> positions = BoardPositions();
  ASSERT_EQ(values.size(), 2u) << "one pair of level 2 is left";
  // Taken as plain values, since the mode does not survive the engine restart below.
  const int score = Mode().ScoreController->Score();
  const float played = Mode().Timer->TimeSinceStart();
  ASSERT_GT(score, 0);

  // The test does not call SaveProgress: quitting in the middle of the puzzle is what writes the
  // record.
  QuitAndRestartEngine();
  auto loaded = M::ProgressController::Load();
  ASSERT_NE(loaded, nullptr);
  // The store read from disk has to be in place before the scene is built, as HasSavedGame answers
  // from it.
  M::GameModesController::Instance().SetProgress(loaded);
  BuildScene(&Continuable("Endless", {{"StartLevel", 2}, {"TimerEnabled", true}, {"TimeLimit", 100}}));
  ASSERT_TRUE(controller->HasSavedGame());
  // Empties the journal, so that the comparison below sees the events of continuing and not those
  // of building the scene.
  TakeEvents();
  controller->ContinueGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // The restored mode hands its music over again (and asks for its banner: no placement here).
  EXPECT_EQ(TakeEvents(), (Events{"analytics GameStart Endless", "music music", "banner Mos_D_Banner_Speed", "OnGameStarted",
                                  "OnLevelLoaded", "OnLevelBuilt", "OnLevelStarted"}));
  EXPECT_EQ(BoardValues(), values);
  const std::vector<glm::vec3> now = BoardPositions();
  ASSERT_EQ(now.size(), positions.size());
  // Positions are compared within a small distance, not bit by bit, since they have been through a
  // file.
  for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(glm::distance(now[i], positions[i]), 0.0f, 1e-4f) << i;
  EXPECT_EQ(Mode().CurrentLevel, 2);
  EXPECT_EQ(Mode().ScoreController->Score(), score);
  EXPECT_NEAR(Mode().Timer->TimeSinceStart(), played, 0.05f);
  EXPECT_EQ(Mode().ModeProgress, nullptr) << "the record is let go once the puzzle starts";

  // The rest of the puzzle plays on, and the next level follows.
  ASSERT_TRUE(ClearBoard());
  EXPECT_EQ(Mode().CurrentLevel, 3);

  // A new game discards the saved one first.
  controller->StartGame();
  EXPECT_FALSE(controller->HasSavedGame());
  // Read again from disk, because the check on the controller alone would also pass if the save
  // had been discarded in memory only.
  auto reread = M::ProgressController::Load();
  ASSERT_NE(reread, nullptr);
  ASSERT_NE(reread->FindTitle("Endless"), nullptr);
  EXPECT_FALSE(reread->FindTitle("Endless")->HasActualSave) << "the store was written";
}

TEST_F(GameControllerTest, ContinuingWithoutARecordFileStartsANewGame) {
  BuildScene(&Continuable("Lost", {{"StartLevel", 2}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  controller->SaveProgress();
  ASSERT_TRUE(controller->HasSavedGame());
  // The title in the store and the record file are separate. With the file gone, the title still
  // says that there is a game to continue, which is the state this test needs.
  std::filesystem::remove(DataDir() / "Lost.xml");
  controller->ResetGame();
  TakeEvents();

  controller->ContinueGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "starting a new game"));
  // Four tiles are the whole of puzzle 2, so no part of the lost game was restored.
  EXPECT_EQ(BoardValues().size(), 4u) << "a new game at the start level";
  EXPECT_FALSE(controller->HasSavedGame());
}

TEST_F(GameControllerTest, SavingSkipsOnlyTheTutorial) {
  for (auto [kind, saved] : {std::pair{M::GameModeType::Tutorial, false}, std::pair{M::GameModeType::Relaxation, true}}) {
    SCOPED_TRACE(M::ToString(kind));
    // A name for each kind keeps the record of one from being taken for that of the other.
    const std::string name = std::string("Kind") + M::ToString(kind);
    BuildScene(&Configuration(name, {{"ModeKind", static_cast<int>(kind)}}));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    Engine().Shutdown();  // the application quits mid-puzzle
    EXPECT_EQ(RecordFileExists(name), saved);
    // The engine has been shut down above, so the next kind needs a new one.
    QuitAndRestartEngine();
  }
}

TEST_F(GameControllerTest, ExitingSavesAndLetsTheSoundAndTheBannerGo) {
  BuildScene(&Configuration("Exit"));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // Paused first, so that leaving has a pause to lift; the journal is then emptied and holds the
  // events of the exit alone.
  controller->PauseGame(true);
  TakeEvents();
  controller->ExitGame();
  // The comparison is of the whole list, so the order counts and any further event fails it.
  EXPECT_EQ(TakeEvents(), (Events{"sound unpaused", "banner destroyed"}));
  EXPECT_TRUE(RecordFileExists("Exit"));
}

TEST_F(GameControllerTest, LeavingBeforeTheSavedGameIsContinuedKeepsIt) {
  BuildScene(&Continuable("Kept", {{"StartLevel", 2}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(PlayPair());
  Step(60);
  // This exit writes the record that the rest of the test must find unchanged.
  controller->ExitGame();
  const std::vector<int> values = BoardValues();
  const int score = Mode().ScoreController->Score();
  ASSERT_GT(score, 0);

  // Back in the game scene the player leaves (or quits) while asked whether to continue.
  BuildScene(&Continuable("Kept", {{"StartLevel", 2}}));
  ASSERT_TRUE(controller->HasSavedGame());
  // No puzzle has been started in this scene. Saving on this exit, or on the shutdown after it,
  // would put an empty state over the saved board, so both ways out are tried before the record is
  // read back.
  controller->ExitGame();
  Engine().Shutdown();
  QuitAndRestartEngine();
  // Loaded from disk again, so the checks below rest on what the files hold and not on a store
  // kept in memory.
  M::GameModesController::Instance().SetProgress(M::ProgressController::Load());
  BuildScene(&Continuable("Kept", {{"StartLevel", 2}}));
  ASSERT_TRUE(controller->HasSavedGame());
  controller->ContinueGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(BoardValues(), values);
  EXPECT_EQ(Mode().CurrentLevel, 2);
  EXPECT_EQ(Mode().ScoreController->Score(), score);
}

TEST_F(GameControllerTest, AGameThatHasEndedIsNotOfferedToBeContinued) {
  // A relaxation game without a clock, won at its only puzzle: leaving after the game-over
  // screen must not bring it back.
  BuildScene(&ModeConfiguration("RelaxationGameModeInfo", "Over", {{"LevelsCount", 1}}));
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(ClearBoard());
  // Gives the game time to announce its end after the last pair is gone.
  Step(30);
  ASSERT_NE(std::ranges::find(events, "GameOver won"), events.end());
  EXPECT_FALSE(controller->HasSavedGame());
  // Leaving normally saves the game in progress, so an ended game has to be excepted here too, and
  // not just at the moment it is won.
  controller->ExitGame();
  EXPECT_FALSE(controller->HasSavedGame());
  EXPECT_GT(Store().GetModeTitle(Mode())->BestScore, 0) << "the title keeps the score";
}

TEST_F(GameControllerTest, TheBuiltInServicesReachTheScenesSoundManager) {
  // Made before the scene is built, so that the sound manager is already there when the controller
  // hands over the music.
  auto& soundObject = World().CreateObject("Sound manager");
  soundObject.AddComponent<platform::AudioSource>();
  auto& sound = soundObject.AddComponent<M::Audio::SoundManager>();
  BuildScene(&Configuration("Music"), false);
  ASSERT_NE(sound.AudioSource, nullptr);
  EXPECT_EQ(sound.AudioSource->clip, modeClips->BackgroundMusic.Get()) << "the mode's music was handed over";
  controller->ExitGame();  // no banner to destroy: nothing is made for it
  EXPECT_FALSE(M::AdsManager::HasInstance());
}

TEST_F(GameControllerTest, NoConfigurationMakesNoModeButInitialisationEnds) {
  WriteContent("Modes/Base.json", R"({"type": "BasicGameModeInfo", "TimeLimit": 0})");
  M::BasicGameModeInfo* base = Engine().Content().Load<M::BasicGameModeInfo>("Modes/Base");
  ASSERT_NE(base, nullptr);
  // The null needs its cast: both entries of a braced list must have one type for the loop to
  // deduce it.
  for (M::BasicGameModeInfo* info : {static_cast<M::BasicGameModeInfo*>(nullptr), base}) {
    SCOPED_TRACE(info ? "base configuration" : "no configuration");
    BuildScene(info);
    // Initialisation announces its end even without a mode, and nothing else: no analytics, music
    // or banner event comes with it.
    EXPECT_EQ(TakeEvents(), Events{"OnInitDone"});
    EXPECT_EQ(controller->GameMode, nullptr);
    Step(5);  // the main loop has nothing to drive
    // The controller of this case is removed, and a frame run, before the next case builds its own
    // scene in the same world.
    World().Destroy(controller->Object());
    Step();
  }
}

TEST_F(GameControllerTest, TheHoldersChoiceReplacesThePresetConfiguration) {
  auto& preset = Configuration("Preset");
  auto& chosen = Configuration("Chosen", {{"StartLevel", 3}});
  // Set before the scene is built, because the controller settles on its configuration while it is
  // being initialised.
  M::GameModesController::Instance().ModeInfo = &chosen;
  BuildScene(&preset);
  EXPECT_EQ(controller->GameModeInfo.Get(), &chosen);
  EXPECT_EQ(Mode().GameInfo.Get(), &chosen);
}

TEST_F(GameControllerTest, ConfigurationFieldsLeftOutKeepTheirDefaults) {
  auto& info = Configuration("Defaults");
  EXPECT_EQ(info.StartLevel, 1);
  EXPECT_FALSE(info.TimerEnabled);
  EXPECT_FLOAT_EQ(info.TimeLimit, 0.0f);
  EXPECT_FLOAT_EQ(info.SpeedBonusDeltaTime, 3.0f);
  EXPECT_FLOAT_EQ(info.TimeInBottle, 30.0f);
  EXPECT_TRUE(info.LevelsBalance.empty());
  EXPECT_EQ(info.GetSpeedBonusMilestone(), 0);
  // An entry of LevelsBalance may be a bare number or an object with MinDifficulty. The list mixes
  // both forms, and they are read as difficulties 1 and 2.
  auto& set = Configuration("Set", {{"StartLevel", 4}, {"LevelsBalance", {1, {{"MinDifficulty", 2}}}}, {"TimeLimit", 90.5}});
  EXPECT_EQ(set.StartLevel, 4);
  EXPECT_EQ(set.LevelsBalance, (std::vector<M::LevelDifficulty>{{1}, {2}}));
  EXPECT_FLOAT_EQ(set.TimeLimit, 90.5f);
  // The last-played record names its class in this same full form, as the lookup test below shows.
  EXPECT_EQ(set.FullClassName(), "Velonti.Mosaro.PlainGameModeInfo");
  EXPECT_EQ(set.LoadAudioClips(), modeClips);

  // An unlimited clock.
  BuildScene(&info);
  // The time limit was left at its default of 0, which means a clock without an end.
  EXPECT_FALSE(Mode().Timer->IsLimited());
}

TEST_F(GameControllerTest, TheLastPlayedRecordSelectsItsConfigurationWhenTheClassExists) {
  auto& wanted = Configuration("Pack 2");
  // A second configuration of the same class, so that the lookup has to go by name and cannot pass
  // by taking whatever it finds.
  Configuration("Pack 1");
  struct Case {
    const char* name;
    std::string modeType;
    std::string fileName;
    bool selected;
  };
  for (const Case& c : {Case{"known class and name", "Velonti.Mosaro.PlainGameModeInfo", "Pack 2", true},
                        Case{"no such class", "Velonti.Mosaro.NoSuchGameModeInfo", "Pack 2", false},
                        Case{"another class", "Velonti.Mosaro.DashGameModeInfo", "Pack 2", false},
                        Case{"no such name", "Velonti.Mosaro.PlainGameModeInfo", "Pack 9", false}}) {
    SCOPED_TRACE(c.name);
    auto& holder = M::GameModesController::Instance();
    // Cleared for each case; otherwise the choice made by the first case would still stand in
    // those that expect none.
    holder.ModeInfo = nullptr;
    auto store = std::make_shared<M::ProgressController>();
    store->LastPlayed = std::make_shared<M::BaseTitleModeInfo>();
    store->LastPlayed->ModeType = c.modeType;
    store->LastPlayed->FileName = c.fileName;
    // Setting the store is what triggers the lookup, so LastPlayed has to be filled in before this
    // call.
    holder.SetProgress(store);
    EXPECT_EQ(holder.ModeInfo.Get(), c.selected ? &wanted : nullptr);
  }
}

TEST_F(GameControllerTest, FinishingACollectionReportsItsAchievement) {
  // The manager takes ownership through the unique_ptr below. This pointer is for reading the
  // reports and is dead once ResetInstance has run at the end of the test.
  auto* games = new platform::RecordingGamesService();
  M::SocialServices::SocialPlatformsManager::Instance().SetProvider(std::unique_ptr<platform::GamesService>(games));
  auto title = [](const std::string& name, int stars) {
    auto made = std::make_shared<M::OriginsTitleModeInfo>();
    made->FileName = name;
    made->Stars = stars;
    return made;
  };
  struct Case {
    const char* collection;
    // Stars of Set B. Set A has 2 throughout, so this number alone decides whether the collection
    // is complete.
    int secondStars;
    const char* reported;  // none: nothing
  };
  // One star is enough to finish a set: with 2 and 1 Terra is complete, with 2 and 0 it is not.
  // The last case is complete, but its collection has no achievement to report.
  for (const Case& c : {Case{"Terra", 1, "SkyHigh"}, Case{"Basics", 3, "Milestone"}, Case{"Terra", 0, nullptr},
                        Case{"Other", 2, nullptr}}) {
    SCOPED_TRACE(std::string(c.collection) + " " + std::to_string(c.secondStars));
    // Reports add up in the shared service, and the size check below must count this case alone.
    games->ClearReports();
    auto& holder = M::GameModesController::Instance();
    auto store = std::make_shared<M::ProgressController>();
    // The third title lies outside the collection; its three stars must not make up for an
    // unfinished set.
    store->ModsTitleSave = {title("Set A", 2), title("Set B", c.secondStars), title("Elsewhere", 3)};
    holder.SetProgress(store);
    holder.CurrentCollectionName = c.collection;
    holder.CurrentCollectionSets = {"Set A", "Set B"};
    M::GameSceneServices services;
    holder.HandleCollectionCompleted(services);
    if (c.reported) {
      ASSERT_EQ(games->Reports().size(), 1u);
      EXPECT_EQ(games->Reports()[0].id, c.reported);
      EXPECT_DOUBLE_EQ(games->Reports()[0].progress, 100.0);
    } else {
      EXPECT_TRUE(games->Reports().empty());
    }
  }
  M::SocialServices::SocialPlatformsManager::ResetInstance();
}

}  // namespace
