// The daily challenge base and its small variants on the headless game scene: the puzzles in
// the order of the arrangement and the win after the last, the time-in-a-bottle offer, the
// first-play, first-win, marathon and streak records, the completed challenge's coins, the
// result record, and the colour, mix-and-match, sensor rotor and sprint rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameMode.h"
#include "challenges/DailyGameModeFactory.h"
#include "challenges/MonthChallengesInfo.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/MixAndMatchGameMode.h"
#include "board/TilesBlockerProcessor.h"
#include "challenges/variants/PhaseShiftGameMode.h"
#include "challenges/variants/TowerGameMode.h"
#include "challenges/variants/SensorRotorGameMode.h"
#include "challenges/variants/SprintMatchGameMode.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/GameModesController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/ProgressController.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "DailyFixture.h"
#include "support/GameHarness.h"

namespace {

namespace M = Velonti::Mosaro;
using dailytest::DailyModeTest;


TEST_F(DailyModeTest, ThreePuzzlesArePlayedInTheirOrderAndTheThirdWins) {
  // The ids are deliberately not in alphabetical order, and no time limit is given, which the
  // result later reports as 0.
  Start(Challenge<M::ColorTintGameModeInfo>({"c", "a", "d"}));
  EXPECT_EQ(Daily().CurrentLevel, 1);
  ClearAndContinue();
  EXPECT_EQ(Daily().CurrentLevel, 2);
  ClearAndContinue();
  // After the last puzzle the board is only cleared, with no continue step, as there is no next
  // puzzle to load.
  ASSERT_TRUE(ClearBoard());
  // The result arrives through the game over event some frames after the last match, so the test
  // runs on until it is there.
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess);
  EXPECT_EQ(result->TotalLevels, 3);
  EXPECT_EQ(result->ChallengeKey, "c1");
  EXPECT_EQ(result->ChallengeNameLocalizationKey, "Challenge_Test_Name");
  EXPECT_EQ(result->GoalLocalizationKey, "Challenge_Test_Goal");
  EXPECT_EQ(result->Type, M::DailyChallengeType::ColorTint);
  EXPECT_EQ(result->TimeLimit, 0.0f);
  EXPECT_EQ(result->TargetSpeedBonus, 0);
  EXPECT_EQ(Mode().ModeType(), M::GameModeType::DailyChallenge);
  // Won: the challenge's coins, the first win without extra time, the marathon count.
  EXPECT_EQ(Coins(), 10);
  EXPECT_TRUE(M::MonthChallengesInfo::Instance().DailyInfos[0].FindChallenge("c1")->Completed);
  EXPECT_EQ(Reports("CameToPlay"), 1);
  EXPECT_EQ(Reports("Success"), 1);
  EXPECT_EQ(Prefs().GetInt("FirstDailyWin"), 1);
  // The empty text matches every line, so this asks for no error at all during the whole game.
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

TEST_F(DailyModeTest, AWinWithoutExtraTimeCompletesTheMarathon) {
  // The 30th day in a row of logins, seen today already.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: March 2021 is stored as 121 and 2, so both need
  // their offset.
  const std::chrono::year_month_day today{std::chrono::year(local.tm_year + 1900),
                                          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  using M::SocialServices::SocialPlatformsManager;
  // With today as the last login, the streak check finds the day already counted and leaves the 30
  // as it is. An older day would change the row before the win is judged.
  Prefs().SetString(SocialPlatformsManager::kLastLogInDayKey, SocialPlatformsManager::FormatLogInDay(today));
  Prefs().SetInt(SocialPlatformsManager::kLogedInDaysRowKey, 30);
  Start(Challenge<M::ColorTintGameModeInfo>({"a"}));
  // Checked before the win, so that the report below can only come from the win itself.
  EXPECT_EQ(Reports("Marathon"), 0);
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_EQ(Prefs().GetInt("marathonDCCompleted"), 1);
  EXPECT_EQ(Reports("Marathon"), 1);
}

// The coloured style set has one colour per face from 0: a colour puzzle's kinds take those
// faces in turn, so no two kinds share a colour whatever faces the puzzle names.
TEST(ColorTintFaces, KindsTakeTheColoursInTurn) {
  struct Case {
    std::vector<std::string> urls;
    std::vector<std::string> tinted;
  };
  const std::vector<Case> cases = {
      {{"4", "13", "47"}, {"0", "1", "2"}},
      {{"30", "TimeTile-0", "30", "2"}, {"0", "TimeTile-0", "0", "1"}},  // a face named twice stays one kind; time tiles keep theirs
      {{"0", "1"}, {"0", "1"}},
      {{"7", "x"}, {"0", "x"}},
  };
  for (const Case& c : cases) {
    M::Xml::Level level;
    level.Id = "p";
    for (const std::string& url : c.urls) {
      M::Xml::TileInfo kind;
      kind.Count = 2;
      // The kinds differ in their Url alone; count and code are the same for all, so the expected
      // faces depend on nothing else.
      kind.Url = url;
      kind.Code = "a";
      level.TileImages.Tile.push_back(kind);
    }
    // Each new numeric face takes the next number from 0, so 4, 13, 47 become 0, 1, 2. A face seen
    // before gets its earlier number again, and a text that is no number, like "x", is kept and
    // uses up no colour.
    const M::Xml::Level tinted = M::ColorTintGameMode::Tinted(level);
    std::vector<std::string> urls;
    for (const auto& kind : tinted.TileImages.Tile) urls.push_back(kind.Url.value_or(""));
    EXPECT_EQ(urls, c.tinted) << c.urls.front();
    // Only the faces may change. A different number of kinds or another structure would make it a
    // different puzzle.
    EXPECT_EQ(tinted.TileImages.Tile.size(), level.TileImages.Tile.size());
    EXPECT_EQ(tinted.TileStructure, level.TileStructure);
  }
}

TEST_F(DailyModeTest, AColourPuzzleShowsItsKindsInTheFirstColours) {
  // The fixture's puzzles have one kind: whatever its face, it shows colour 0.
  Start(Challenge<M::ColorTintGameModeInfo>({"a"}));
  for (const int value : BoardValues()) EXPECT_EQ(value, 0);
}

TEST_F(DailyModeTest, TheBoardsFollowTheArrangement) {
  // "b" has three layers: the second puzzle of the arrangement is the one with six tiles.
  Start(Challenge<M::MixAndMatchGameModeInfo>({"a", "b"}));
  // "a" has one layer of two tiles and "b" three such layers, so the number of tiles tells which
  // puzzle is on the board.
  EXPECT_EQ(BoardValues().size(), 2u);
  ClearAndContinue();
  EXPECT_EQ(BoardValues().size(), 6u);
}

TEST_F(DailyModeTest, AnUntimedChallengeNeverRunsOutOfTime) {
  Start(Challenge<M::ColorTintGameModeInfo>({"a", "c"}));
  // 12000 frames at 60 a second, which is 200 seconds of play without a match.
  Step(60 * 200);
  EXPECT_FALSE(log.Contains(platform::log::Level::Warning, "Time is up!"));
  EXPECT_FALSE(result);
}

TEST_F(DailyModeTest, ALostGamePlaysTheFailSoundAndEarnsNothing) {
  // The 60 seconds are the challenge's time limit; the puzzles are never cleared here.
  Start(Challenge<M::ColorTintGameModeInfo>({"a", "c"}, 60.0f));
  // Taking the sounds empties the record, so the sounds of the start do not mix with those of the
  // loss.
  TakeSounds();
  RunOutOfTime();
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_EQ(result->TimeLimit, 60.0f);
  const auto sounds = TakeSounds();
  EXPECT_NE(std::ranges::find(sounds, "fail"), sounds.end());
  EXPECT_NE(std::ranges::find(sounds, "timeup"), sounds.end());
  // No rewarded video was made ready in this test, so no extra time is offered and the game is
  // lost directly.
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Rewarded isnt ready"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(M::MonthChallengesInfo::Instance().DailyInfos[0].FindChallenge("c1")->Completed);
  // The keys must be missing, not just 0: a loss does not decide the first win and does not begin
  // the marathon count.
  EXPECT_FALSE(Prefs().HasKey("FirstDailyWin"));
  EXPECT_FALSE(Prefs().HasKey("marathonDCCompleted"));
}

TEST_F(DailyModeTest, ExtraTimeIsOfferedAndTheFirstWinAfterItReportsNoSuccess) {
  // Both settings are needed for extra time: the video has to be ready before the offer is made,
  // and the player has to accept the dialog.
  rewardedReady = true;
  dialogAnswer = true;
  Start(Challenge<M::ColorTintGameModeInfo>({"a"}, 60.0f));
  // Clears what the start recorded, so the offer's events are looked for among the new ones only.
  TakeEvents();
  RunOutOfTime();
  const auto offer = TakeEvents();
  EXPECT_NE(std::ranges::find(offer, "analytics DailyRewardProposed"), offer.end());
  EXPECT_NE(std::ranges::find(offer, "dialog TimeInBottle TimeInABottle_Message"), offer.end());
  EXPECT_NE(std::ranges::find(offer, "analytics DailyRewardAccepted"), offer.end());
  EXPECT_FALSE(Daily().IsWithoutExtraTime());
  // Running out of time has not ended the game: after the accepted offer it goes on with the same
  // board.
  EXPECT_FALSE(result);
  // The first 60 seconds are used up, so anything above 30 must come from the grant; the margin
  // allows for the frames that have passed since.
  EXPECT_GT(Mode().Timer->GetTimeToShow(), 30.0f) << "the granted 60 s";
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess);
  // The success report is kept for a win without extra time, while the first-win mark below is set
  // either way.
  EXPECT_EQ(Reports("Success"), 0);
  EXPECT_EQ(Prefs().GetInt("FirstDailyWin"), 1) << "the first win is decided once and for all";
  // With extra time the marathon count grows, but the marathon is not checked (a check would
  // start the login streak and clear the count).
  EXPECT_EQ(Prefs().GetInt("marathonDCCompleted"), 1);
  EXPECT_FALSE(Prefs().HasKey(M::SocialServices::SocialPlatformsManager::kLastLogInDayKey));
  // The flag is back to its starting value once the game is over, so the extra time of this game
  // does not count against the next one.
  EXPECT_TRUE(Daily().IsWithoutExtraTime());
  EXPECT_EQ(Coins(), 10);
}

TEST_F(DailyModeTest, ADeclinedOfferLosesTheGame) {
  rewardedReady = true;
  // The offer is made as before, since the video is ready, but the dialog is answered with no. The
  // loss must follow from the answer and not from a missing video.
  dialogAnswer = false;
  Start(Challenge<M::ColorTintGameModeInfo>({"a"}, 60.0f));
  RunOutOfTime();
  const auto events = TakeEvents();
  EXPECT_NE(std::ranges::find(events, "analytics DailyRewardDeclined"), events.end());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_FALSE(result->IsSuccess);
}

TEST_F(DailyModeTest, TheStreakCountsDaysInARow) {
  struct Case {
    const char* stored;  // "" for none
    int streakBefore;
    int streakAfter;
    bool challenger;
  };
  // Today is 10 March 2021.
  const Case cases[] = {
      {"", 3, 3, false},            // the first daily game ever starts without a check
      {"10/03/2021", 2, 2, false},  // the same day
      {"09/03/2021", 2, 3, false},  // the next day
      {"09/03/2021", 4, 5, true},   // the fifth further day in a row
      {"08/03/2021", 4, 0, false},  // after a gap
      {"not a day", 4, 0, false},   // a damaged record counts as a gap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // All records go before the case writes its own; otherwise the day stored by the previous game
    // would still be there for the case that needs none.
    Prefs().DeleteAll();
    // For the first case the key is not written at all, because the rule depends on whether a
    // record exists.
    if (*c.stored) Prefs().SetString("daily_last_played_day", c.stored);
    Prefs().SetInt("daily_days_in_a_row", c.streakBefore);
    // Reports add up over the cases, so only the difference made by this game is compared.
    const int before = Reports("Challenger");
    // The first case builds the scene and the later ones restart the same game, which checks that
    // a restart goes through the day check as well.
    if (!controller) {
      Start(Challenge<M::ColorTintGameModeInfo>({"a"}));
    } else {
      // The old result has to go first, or the wait for the end of this game would be over at
      // once.
      result.reset();
      controller->RestartGame();
      ASSERT_TRUE(RunUntilLevelStarted());
    }
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
    // The fourth case goes from 4 to 5 on the day after and is the only one to report the
    // challenger. A gap sets the row to 0, not to 1.
    EXPECT_EQ(Prefs().GetInt("daily_days_in_a_row"), c.streakAfter);
    // Whatever was stored before, even a damaged text, the record holds today after the game, so
    // the next check starts from a valid day.
    EXPECT_EQ(Prefs().GetString("daily_last_played_day"), "10/03/2021");
    EXPECT_EQ(Reports("Challenger") - before, c.challenger ? 1 : 0);
  }
}

TEST_F(DailyModeTest, APuzzleTheChallengeDoesNotHoldEndsTheGameWithANotice) {
  // The catalogue holds "a" alone, while the challenge built below also names "zz".
  WriteCatalogue("Levels/Daily", {{"a", 1, {"11"}}});
  M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
  BuildScene(&Challenge<M::ColorTintGameModeInfo>({"a", "zz"}));
  // This test builds the scene and starts the game by itself instead of calling Start, so it has
  // to collect the result itself.
  Mode().OnGameOverAction.Subscribe([this](const std::shared_ptr<M::GameOverInfo>& info) {
    result = std::dynamic_pointer_cast<M::DailyGameOverInfo>(info);
  });
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_TRUE(ClearBoard());
  // The first puzzle is in the catalogue and plays normally. The missing one is met only when the
  // next level is loaded.
  Mode().ContinueLoadLevel();
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "names the puzzle 'zz' that it does not hold"));
  EXPECT_NE(std::ranges::find(events, "dialog Notice DailyChallenge_Broken_Title DailyChallenge_Broken_Message"), events.end());
  EXPECT_EQ(Coins(), 0);
  log.Clear();
}

TEST_F(DailyModeTest, MixAndMatchReshufflesWhenTheSpeedWindowRunsOut) {
  Start(Challenge<M::MixAndMatchGameModeInfo>({"b"}, 300.0f));
  int reshuffles = 0;
  // Subscribed after the start, so only reshuffles during play are counted.
  tilesController->OnReshuffleStarted.Subscribe([&] { ++reshuffles; });
  ASSERT_TRUE(PlayPair());
  // Two seconds after the match the 3-second window is open; two more bring it to four seconds, so
  // it has run out once.
  Step(60 * 2);
  EXPECT_EQ(reshuffles, 0) << "the window is still open";
  Step(60 * 2);
  EXPECT_EQ(reshuffles, 1) << "one match, then 3 s without another";
}

TEST_F(DailyModeTest, SensorRotorTurnsTheStackByItselfAndIgnoresDrags) {
  Start(Challenge<M::SensorRotorGameModeInfo>({"a"}));
  EXPECT_EQ(tilesController->FixedRotation, 10.0f);
  const glm::quat before = tilesController->Object().LocalRotation();
  Step(60);
  const glm::quat after = tilesController->Object().LocalRotation();
  // The dot product of two unit quaternions is the cosine of half the angle between them: 10
  // degrees give cos 5, about 0.996. The absolute value is needed because a quaternion and its
  // negative are the same rotation, and the clamp because a rounding error above 1 would make acos
  // return NaN.
  const float turned = glm::degrees(2.0f * std::acos(std::clamp(std::abs(glm::dot(before, after)), 0.0f, 1.0f)));
  EXPECT_NEAR(turned, 10.0f, 0.5f) << "one second";
  // No frame is stepped between this reading and the check, so the stack's own turning cannot
  // change the value; only the drag could.
  const float rotation = tilesController->Rotation;
  input->OnDragEvent.Invoke({5.0f, 0.0f});
  EXPECT_EQ(tilesController->Rotation, rotation) << "a drag does not turn the stack";
}

TEST_F(DailyModeTest, SprintWinsOnTheChainGoalInTheFirstPuzzle) {
  auto& info = Challenge<M::SprintMatchGameModeInfo>({"b", "a"});
  info.GoalSpeedBonus = 2;
  // The window is far longer than the 20 frames between the two pairs, so the chain cannot break
  // while the test waits.
  info.SpeedBonusDeltaTime = 30.0f;
  Start(info);
  ASSERT_TRUE(PlayPair());
  Step(20);
  // One pair is a chain below the goal of 2, so the game has to go on.
  EXPECT_FALSE(result);
  ASSERT_TRUE(PlayPair());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess);
  EXPECT_EQ(result->TargetSpeedBonus, 2);
  EXPECT_EQ(result->Type, M::DailyChallengeType::SprintMatch);
  // No puzzle was passed, so the win came from the chain and not from clearing boards.
  EXPECT_EQ(Mode().LevelsPassed, 0);
}

TEST_F(DailyModeTest, SprintDrawsEveryPuzzleOnceAndWinsWhenRepeatedIdsRunOut) {
  // Three entries but only two different ids: the second "a" must not be drawn again.
  auto& info = Challenge<M::SprintMatchGameModeInfo>({"a", "c", "a"});
  // The goal is set high to keep the chain from ending the game before the puzzles run out.
  info.GoalSpeedBonus = 50;
  Start(info);
  auto& sprint = dynamic_cast<M::SprintMatchGameMode&>(Mode());
  // An id is listed as soon as its puzzle is drawn, so there is one before anything has been
  // cleared.
  ASSERT_EQ(sprint.PassedIds().size(), 1u);
  ASSERT_TRUE(ClearBoard());
  // Unlike in the other variants, the next puzzle comes without a call to ContinueLoadLevel.
  ASSERT_TRUE(RunUntilLevelStarted());
  ASSERT_EQ(sprint.PassedIds().size(), 2u);
  EXPECT_NE(sprint.PassedIds()[0], sprint.PassedIds()[1]);
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess) << "every distinct puzzle was cleared";
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
  // A restart draws anew.
  result.reset();
  controller->RestartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // The list starts over with the one new draw; if the old ids stayed, no puzzle would be left to
  // draw.
  EXPECT_EQ(sprint.PassedIds().size(), 1u);
}

TEST_F(DailyModeTest, TheFactoryMakesTheVariantsOfTheirTexts) {
  struct Case {
    const char* gameMode;
    M::DailyChallengeType type;
    const char* typeName;
  };
  // The texts come from the challenge data and often differ from the variant's own name:
  // "ColumnsMode" makes a PhaseShift challenge and "SpeedChainMode" a SprintMatch one.
  const Case cases[] = {{"ColorMode", M::DailyChallengeType::ColorTint, "ColorTintGameModeInfo"},
                        {"AutoReshuffleMode", M::DailyChallengeType::MixAndMatch, "MixAndMatchGameModeInfo"},
                        {"ColumnsMode", M::DailyChallengeType::PhaseShift, "PhaseShiftGameModeInfo"},
                        {"AutoRotateMode", M::DailyChallengeType::SensorRotor, "SensorRotorGameModeInfo"},
                        {"SpeedChainMode", M::DailyChallengeType::SprintMatch, "SprintMatchGameModeInfo"},
                        {"TowerMode", M::DailyChallengeType::Tower, "TowerGameModeInfo"}};
  M::MonthChallengesInfo& month = M::MonthChallengesInfo::Instance();
  // Set on the shared month before any configuration is made; the last check of this test expects
  // the colour variant to take it as its style set path.
  month.defaultStyleSetColorTintPath = "Styles/Tinted";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    M::ChallengeData data;
    data.GameMode = c.gameMode;
    data.chainSize = 7;
    const auto info = M::DailyGameModeFactory::Create(month, data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Type(), c.type);
    EXPECT_STREQ(info->TypeName(), c.typeName);
    EXPECT_EQ(info->TimeInBottle, 60.0f);
    EXPECT_EQ(info->StartLevel, 1);
    EXPECT_EQ(info->SpeedBonusDeltaTime, 3.0f);
    // Saved like the other modes, never continued.
    EXPECT_TRUE(M::ProgressController::IsDailyChallengeConfiguration(info->TypeName()));
    // Goes one step further than the configuration: each one must also be able to make its mode,
    // and all of these report the same general mode type.
    auto mode = info->CreateGameMode(World());
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->ModeType(), M::GameModeType::DailyChallenge);
  }
  M::ChallengeData sprint;
  sprint.GameMode = "SpeedChainMode";
  sprint.chainSize = 7;
  // The chain size of the challenge data becomes the goal of the sprint. The cast to a reference
  // throws if the factory makes another variant.
  EXPECT_EQ(dynamic_cast<M::SprintMatchGameModeInfo&>(*M::DailyGameModeFactory::Create(month, sprint)).GoalSpeedBonus, 7);
  M::ChallengeData tinted;
  tinted.GameMode = "ColorMode";
  EXPECT_EQ(M::DailyGameModeFactory::Create(month, tinted)->StyleSetPath, "Styles/Tinted");
}

}  // namespace
