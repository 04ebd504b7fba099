/*
 * Checks how special tiles are drawn and how the gem bonus runs, in three stages. The draw tests
 * feed fixed numbers to a BonusesController and follow its three weights, which change with every
 * draw, so the calls in a test depend on their order. The Gemologist tests drive a GemBonusSubMode
 * by hand on a bare clock and tile controller, and read the achievement from a recording service.
 * The last tests run a started game, where the bonus and the time tiles count down on the clock of
 * the mode and the board, music and sounds can be observed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/GameHooks.h"
#include "support/GameHarness.h"
#include "board/GemReplacementTile.h"
#include "board/TileAudioClips.h"
#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "board/TimeTile.h"
#include "modes/BonusesController.h"
#include "modes/GemBonusSubMode.h"
#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace Velonti::Mosaro;
using SocialServices::MosaroAchievements;
using SocialServices::SocialPlatformsManager;

// Relies on the gem entry being at index 1, which the first test asserts; a new order of the
// weights must be followed here.
float Gem(const BonusesController& bonuses) { return bonuses.Posibilities()[1].posibility; }

float Sum(const BonusesController& bonuses) {
  float sum = 0.0f;
  for (const auto& entry : bonuses.Posibilities()) sum += entry.posibility;
  return sum;
}

TEST(BonusesControllerTest, DrawsFollowTheWeightsAndTheGemWeightRecovers) {
  BonusesController bonuses;
  ASSERT_EQ(bonuses.Posibilities().size(), 3u);
  EXPECT_EQ(bonuses.Posibilities()[0].type, TileType::SpecialTime);
  EXPECT_EQ(bonuses.Posibilities()[1].type, TileType::SpecialGem);
  EXPECT_EQ(bonuses.Posibilities()[2].type, TileType::SpecialWild);

  // The example from the start: a gem, then a time tile, then the recovery up to an equal share.
  EXPECT_EQ(bonuses.RequestForSpecialTile(0.5f), TileType::SpecialGem);
  // Drawing a gem sets its weight to 0 and leaves 0.5 to each of the other two, so the sum stays
  // 1.
  EXPECT_NEAR(bonuses.Posibilities()[0].posibility, 0.5f, 1e-6f);
  EXPECT_EQ(Gem(bonuses), 0.0f);
  EXPECT_NEAR(bonuses.Posibilities()[2].posibility, 0.5f, 1e-6f);
  EXPECT_EQ(bonuses.RequestForSpecialTile(0.1f), TileType::SpecialTime);
  // A draw that is not a gem gives the gem weight 0.05 back, taken in equal parts from the others:
  // 0.5 - 0.025 = 0.475.
  EXPECT_NEAR(Gem(bonuses), 0.05f, 1e-6f);
  EXPECT_NEAR(bonuses.Posibilities()[0].posibility, 0.475f, 1e-6f);
  EXPECT_NEAR(bonuses.Posibilities()[2].posibility, 0.475f, 1e-6f);
  // A draw of exactly 1 is beyond every weight, and still lets the gem weight recover.
  EXPECT_EQ(bonuses.RequestForSpecialTile(1.0f), TileType::Simple);
  EXPECT_NEAR(Gem(bonuses), 0.10f, 1e-6f);
  EXPECT_NEAR(bonuses.Posibilities()[0].posibility, 0.45f, 1e-6f);
  // The weights are now 0.45, 0.10 and 0.45, with running sums 0.45, 0.55 and 1.0, so 0.99 falls
  // to the wild tile.
  EXPECT_EQ(bonuses.RequestForSpecialTile(0.99f), TileType::SpecialWild);
  EXPECT_NEAR(Gem(bonuses), 0.15f, 1e-6f);
  // Ten more steps of 0.05 would take the weight from 0.15 to 0.65; it has to stop at 1/3.
  for (int i = 0; i < 10; ++i) bonuses.RequestForSpecialTile(0.0f);
  EXPECT_NEAR(Gem(bonuses), 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(bonuses.Posibilities()[0].posibility, 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(Sum(bonuses), 1.0f, 1e-5f);
}

TEST(BonusesControllerTest, NoTwoGemsInARowAndTheGemWeightStaysWithinAShare) {
  // Every draw r after a gem draw, and long sequences of draws: the gem weight is 0 right after
  // a gem, never above 1/3, and the weights always sum to 1.
  for (int step = 0; step <= 100; ++step) {
    // A new controller for each step, so that every r meets the weights exactly as a gem draw
    // leaves them.
    BonusesController bonuses;
    ASSERT_EQ(bonuses.RequestForSpecialTile(0.5f), TileType::SpecialGem);
    EXPECT_NE(bonuses.RequestForSpecialTile(static_cast<float>(step) / 100.0f), TileType::SpecialGem) << step;
  }
  BonusesController bonuses;
  TileType previous = TileType::Simple;
  for (int i = 0; i < 2000; ++i) {
    // 7919 and 1001 share no factor, so any 1001 consecutive values of i visit each thousandth
    // from 0 to 1 once, in a scattered but repeatable order.
    const float r = static_cast<float>((i * 7919) % 1001) / 1000.0f;
    const TileType drawn = bonuses.RequestForSpecialTile(r);
    EXPECT_FALSE(drawn == TileType::SpecialGem && previous == TileType::SpecialGem) << i;
    EXPECT_LE(Gem(bonuses), 1.0f / 3.0f + 1e-6f) << i;
    // The tolerance is wider than elsewhere because rounding adds up over 2000 updates of the
    // float weights.
    EXPECT_NEAR(Sum(bonuses), 1.0f, 1e-4f) << i;
    previous = drawn;
  }
  // Simple has no weight of its own, so updating for it is refused with an exception.
  EXPECT_THROW(bonuses.UpdatePosibilities(TileType::Simple, 0.5f), std::invalid_argument);
}

// A gem bonus on a bare board controller, for what needs no board.
class GemologistTest : public testsupport::EngineTest {
 protected:
  GemologistTest() {
    auto service = std::make_unique<platform::RecordingGamesService>();
    // The raw pointer is taken before the move, since the manager owns the service afterwards.
    games = service.get();
    SocialPlatformsManager::Instance().SetProvider(std::move(service));
  }
  // The manager is a singleton that outlives the fixture; without the reset the next test would
  // start with this recorder as its provider.
  ~GemologistTest() override { SocialPlatformsManager::ResetInstance(); }

  // Counts the reports that carry the achievement's id and a progress of exactly 100, so a partial
  // report would not be counted as earning it.
  int GemologistReports() const {
    const std::string id = SocialPlatformsManager::Instance().GetAchievementID(MosaroAchievements::Gemologist);
    return static_cast<int>(std::count_if(games->Reports().begin(), games->Reports().end(), [&](const auto& report) {
      return report.id == id && report.progress == 100.0;
    }));
  }

  // The bonuses are locals of the tests and so end before this clock, from which they still have
  // to remove their countdown.
  GameTimer clock{0.0f};
  TilesGroupController& controller = World().CreateObject("TilesRoot").AddComponent<TilesGroupController>();
  platform::RecordingGamesService* games = nullptr;
};

TEST_F(GemologistTest, ThreeBoardsInOneRunEarnItOnceAndSeparateRunsDoNotAddUp) {
  {
    // Two boards here and two in the second run make four; if runs shared a count, the achievement
    // would already be reported below.
    GemBonusSubMode first(5.0f, clock, controller);
    first.Start();
    first.OnLevelDone();
    first.OnLevelDone();
    first.Stop();
  }
  GemBonusSubMode second(5.0f, clock, controller);
  second.Start();
  second.OnLevelDone();
  second.OnLevelDone();
  EXPECT_EQ(GemologistReports(), 0);
  // Continuing extends the same run: the count stays at 2, and the next board is the third.
  second.Continue(5.0f);
  second.OnLevelDone();
  EXPECT_EQ(GemologistReports(), 1);
  EXPECT_TRUE(log.Contains("Levels done in gem mode:3"));
  second.OnLevelDone();
  EXPECT_EQ(second.LevelsDone(), 4);
  EXPECT_EQ(GemologistReports(), 1);
}

TEST_F(GemologistTest, TheCountdownLeavesTheClockWithTheBonus) {
  auto bonus = std::make_unique<GemBonusSubMode>(5.0f, clock, controller);
  EXPECT_EQ(bonus->GetSubtimerTime(), 0.0f);
  bonus->Start();
  bonus->Continue(3.0f);
  // Continue reuses the countdown made by Start instead of adding a second one.
  EXPECT_EQ(clock.SubTimers().size(), 1u);
  // The bonus is destroyed while still running, without Stop, so the destructor alone has to take
  // the countdown off the clock.
  bonus.reset();
  EXPECT_TRUE(clock.SubTimers().empty());
}

class GemBonusTest : public testsupport::GameHarness {
 protected:
  void StartedGame() {
    auto* clips = static_cast<TileAudioClips*>(styleSet->AudioClips.Get());
    clips->GemModeMusicClip.Set(std::make_shared<platform::AudioClip>("gemMusic"));
    clips->GemModeMusicRampDownClip.Set(std::make_shared<platform::AudioClip>("gemRampDown"));
    BuildScene(&Configuration("Plain"));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    // Throws away the sounds of the game's start, so that later counts cover only what the test
    // causes.
    TakeSounds();
  }
  // Recognises gem tiles by their class, so the count does not depend on the values they show.
  size_t GemTiles() const {
    size_t count = 0;
    for (const auto& tile : Board()->Tiles) count += dynamic_cast<GemReplacementTile*>(tile.Get()) ? 1 : 0;
    return count;
  }
};

TEST_F(GemBonusTest, RunsOnTheGameClockContinuesWithoutRestartingTheMusicAndEnds) {
  StartedGame();
  // Kept for the end of the test, where the same values must be back on the board.
  const std::vector<int> values = BoardValues();
  ASSERT_FALSE(values.empty());
  GemBonusSubMode bonus(5.0f, *Mode().Timer, *tilesController);
  bonus.Start();
  EXPECT_TRUE(bonus.InProgress);
  EXPECT_EQ(GemTiles(), values.size());
  platform::AudioSource& source = *tilesController->SoundSource();
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->Name(), "gemMusic");
  EXPECT_TRUE(source.loop);
  EXPECT_TRUE(source.IsPlaying());

  Step(8, 0.25f);
  // Eight steps of 0.25 s use up 2 of the 5 seconds; the tolerance leaves room for about one step.
  EXPECT_NEAR(bonus.GetSubtimerTime(), 3.0f, 0.3f);
  // The countdown is part of the game clock: it waits while the game is paused.
  Mode().Timer->PauseTimer();
  const float paused = bonus.GetSubtimerTime();
  Step(8, 0.25f);
  EXPECT_EQ(bonus.GetSubtimerTime(), paused);
  Mode().Timer->ResumeTimer();

  std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gemMusic"), 1);
  bonus.Continue(8.0f);
  // Continue sets the time left and does not add to it: about 3 s were left, and the result is 8,
  // not 11.
  EXPECT_EQ(bonus.GetSubtimerTime(), 8.0f);
  EXPECT_TRUE(bonus.InProgress);
  EXPECT_EQ(GemTiles(), values.size());
  Step(4, 0.25f);
  EXPECT_NEAR(bonus.GetSubtimerTime(), 7.0f, 0.3f);
  EXPECT_TRUE(source.IsPlaying());
  sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gemMusic"), 0) << "the music is not restarted";

  ASSERT_TRUE(RunUntil([&] { return !bonus.InProgress; }));
  EXPECT_TRUE(log.Contains("Gem mode: On time pass"));
  EXPECT_LE(bonus.GetSubtimerTime(), 0.0f);
  EXPECT_EQ(GemTiles(), 0u);
  EXPECT_EQ(BoardValues(), values);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.clip, nullptr);
  EXPECT_FALSE(source.loop);
  sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gemRampDown"), 1);
  EXPECT_TRUE(Mode().Timer->SubTimers().empty());
}

TEST_F(GemBonusTest, TimeTilesCountDownOnTheClockOfTheModeInPlay) {
  StartedGame();
  // Checks that the hook is set before the next statement calls it.
  ASSERT_TRUE(GameHooks::Of(platform::Engine::Current().World()).ModeClock);
  EXPECT_EQ(GameHooks::Of(platform::Engine::Current().World()).ModeClock(), Mode().Timer.get());
  ASSERT_TRUE(TilesGroupExtension::ReplaceToTimeTiles(*Board()));
  auto* time = dynamic_cast<TimeTile*>(Board()->Tiles.front().Get());
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->GetTimeBonus(), 10.0f);
  const auto& subTimers = Mode().Timer->SubTimers();
  // The tile's countdown has to be one of the sub-timers of the mode's own clock; a separate timer
  // would not follow that clock.
  EXPECT_NE(std::find(subTimers.begin(), subTimers.end(), time->SubTimer()), subTimers.end());
  Step(8, 0.25f);
  EXPECT_NEAR(time->GetTimeBonus(), 8.0f, 0.3f);
}

}  // namespace
