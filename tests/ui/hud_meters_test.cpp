// The collection mode's star meter (sections, thresholds, the falling-star sound, restart), the
// speed-chain meter's progress and the widgets that hide themselves for the modes they are not
// shown for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/OriginModeAudioClips.h"
#include "modes/OriginsGameMode.h"
#include "modes/OriginsGameModeInfo.h"
#include "ui/HudFixture.h"
#include "ui/LevelPassedProgress.h"
#include "ui/ScoreComponent.h"
#include "ui/SpeedBonusMeterComponent.h"
#include "ui/StarsMeterComponent.h"

namespace Velonti::Mosaro::UI {
namespace {

class HudMetersTest : public hudtest::HudTest {
 protected:
  HudMetersTest() {
    auto clips = std::make_unique<OriginModeAudioClips>();
    clips->Common.Set(commonClips);
    clips->StarFallsOffMeter.Set(std::make_shared<platform::AudioClip>("starfalls"));
    // Ownership passes to the content store. The path must match the AudioClipsPath given in
    // StartSet, which is how the mode finds these clips.
    Engine().Content().Adopt("test/OriginClips", std::move(clips));
  }

  // A three-puzzle set with 300 s and the thresholds (60, 150, 300), started, its clock held.
  void StartSet() {
    auto& info = ModeConfiguration(OriginsGameModeInfo::kTypeName, "Set",
                                   {{"TimerEnabled", true}, {"TimeLimit", 300}, {"StarsTimeMatrix", {60, 150, 300}},
                                    {"LevelIds", {"1", "3", "4"}}, {"AudioClipsPath", "test/OriginClips"}});
    BuildScene(&info);
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    // With the clock held, the time left changes only through SetTimeLeft and the checks can use
    // exact values.
    Mode().Timer->PauseTimer();
  }
  void SetTimeLeft(float left) {
    GameTimer& timer = *Mode().Timer;
    // The amount is the wanted time left minus the present one, so it may be negative. With a
    // limit of 300, 5 s elapsed and 150 wanted, it is 5 - (300 - 150) = -145, which takes 295 down
    // to 150.
    timer.AddTime(timer.TimeSinceStart() - (timer.TimeLimit() - left), "test");
  }
  int FallSounds() {
    const auto sounds = TakeSounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string("starfalls")));
  }
};

TEST_F(HudMetersTest, TheStarMeterIsCutAtTheThresholdsAndFollowsTheTimeLeft) {
  StartSet();
  auto& meter = Make<StarsMeterComponent>("UI/Hud/StarsMeter");
  // The mask height comes from the layout, and the divider positions and the fill below are all
  // scaled from it.
  ASSERT_FLOAT_EQ(meter._initialMaskHeight, 187.0f);
  meter.Init(Mode(), *Mode().Timer);
  EXPECT_TRUE(meter.Object().ActiveSelf());
  // y0 = 187 * 60 / 300, y1 = 187 * 150 / 300.
  EXPECT_FLOAT_EQ(meter._sectors["dividerBottom"]->anchoredPosition.y, 37.4f);
  EXPECT_FLOAT_EQ(meter._sectors["dividerCenter"]->anchoredPosition.y, 93.5f);
  // The bottom section is 10 shorter than its span: 37.4 - 10 = 27.4. The centre one fills its
  // span, 93.5 - 37.4 = 56.1, and the top one is again 10 shorter: 187 - 93.5 - 10 = 83.5.
  EXPECT_NEAR(meter._sectors["sectionBottom"]->Size().y, 27.4f, 1e-3);
  EXPECT_FLOAT_EQ(meter._sectors["sectionCenter"]->anchoredPosition.y, 37.4f);
  EXPECT_NEAR(meter._sectors["sectionCenter"]->Size().y, 56.1f, 1e-3);
  EXPECT_FLOAT_EQ(meter._sectors["sectionTop"]->anchoredPosition.y, 93.5f);
  EXPECT_NEAR(meter._sectors["sectionTop"]->Size().y, 83.5f, 1e-3);

  SetTimeLeft(150.0f);
  // OnGameStart places the meter at once, with no frame in between. Half the time left gives 185 *
  // 0.5 + 20 = 112.5 for the stars and 93.5 + 14 = 107.5 for the mask.
  meter.OnGameStart();
  EXPECT_FLOAT_EQ(meter.Progress, 0.5f);
  EXPECT_FLOAT_EQ(meter.StarsHolderComponent->Transform->anchoredPosition.y, (215.0f - 30.0f) * 0.5f + 20.0f);
  EXPECT_FLOAT_EQ(meter.MaskTransform->OffsetMax().y, 0.5f * 187.0f + 14.0f);
  EXPECT_FLOAT_EQ(meter.MaskTransform->OffsetMax().x, -16.0f) << "the horizontal offset is kept";
}

TEST_F(HudMetersTest, StarsFallAtTheThresholdsWithTheirSoundButNotAtTheStart) {
  StartSet();
  auto& meter = Make<StarsMeterComponent>("UI/Hud/StarsMeter");
  meter.Init(Mode(), *Mode().Timer);
  StarsHolderComponent& holder = *meter.StarsHolderComponent;
  // A game that starts below the second threshold: two stars at once, silently.
  SetTimeLeft(100.0f);
  // Empties the recorded sounds, so that the count of zero below speaks for the start alone.
  TakeSounds();
  meter.OnGameStart();
  Step();
  EXPECT_EQ(holder.StarsCount, 2);
  EXPECT_EQ(FallSounds(), 0);
  EXPECT_TRUE(holder.Object().ActiveSelf());
  EXPECT_TRUE(std::all_of(holder.Stars.begin(), holder.Stars.end(), [](const auto& star) { return star->Enabled(); }));

  // The restart has to bring the lost star back: with 200 s left, above the 150 s threshold, the
  // holder must show three again.
  meter.OnGameRestarted();
  EXPECT_TRUE(log.Contains("Stars holder reset"));
  SetTimeLeft(200.0f);
  Step();
  ASSERT_EQ(holder.StarsCount, 3);
  TakeSounds();
  // Time left, stars shown, falling-star sounds in that frame.
  const std::vector<std::tuple<float, int, int>> steps = {
      {150.01f, 3, 0}, {150.0f, 2, 1}, {149.0f, 2, 0}, {60.01f, 2, 0}, {60.0f, 1, 1}, {5.0f, 1, 0}};
  // A threshold counts as reached when the time left equals it: 150.01 keeps three stars and 150.0
  // leaves two. The sound plays only in the frame of the change, so 149.0 is silent, and the last
  // star is still there at 5 s.
  for (const auto& [left, stars, sounds] : steps) {
    SetTimeLeft(left);
    Step();
    EXPECT_EQ(holder.StarsCount, stars) << left;
    EXPECT_EQ(FallSounds(), sounds) << left;
  }
  // The animator gets the new count at once, but its state follows only after the falling
  // animation, hence the sixty frames before the next check.
  EXPECT_EQ(holder._animator->GetInteger("stars_count"), 1);
  Step(60);
  EXPECT_EQ(holder._animator->CurrentState(), "stars_1") << "the lost stars have fallen";
}

TEST_F(HudMetersTest, TheSpeedChainMeterFillsTowardTheGoalAndEmptiesOnALoss) {
  StartSet();
  auto& meter = Make<SpeedBonusMeterComponent>("UI/Hud/SpeedBonusMeter");
  meter.Init(Mode());
  EXPECT_FALSE(meter.Object().ActiveSelf()) << "no mode of the game is the sprint-match challenge";

  ScoreController& score = *Mode().ScoreController;
  // Connect takes the score source and the goal directly, which brings up the meter that Init has
  // just hidden. With a goal of 10, a chain of 5 aims at a progress of 0.5.
  meter.Connect(score, 10);
  EXPECT_TRUE(meter.Object().ActiveSelf());
  EXPECT_EQ(meter.NumberText->Text(), "0");
  score.OnSpeedBonus.Invoke(5);
  EXPECT_EQ(meter.NumberText->Text(), "5");
  Step();
  const float width = meter.TopBackground->Size().x;
  ASSERT_FLOAT_EQ(width, 480.0f);
  // The number jumps but the bar glides: one frame covers a tenth of the way to 0.5, giving 0.05
  // and a mask of 480 * 0.05 = 24. The thumb sits at the end of the mask.
  EXPECT_FLOAT_EQ(meter._currentProgress, 0.05f);
  EXPECT_FLOAT_EQ(meter.TopMaskTransform->Size().x, width * 0.05f);
  EXPECT_FLOAT_EQ(meter.ThumbTransform->anchoredPosition.x, width * 0.05f);
  Step(120);
  EXPECT_NEAR(meter._currentProgress, 0.5f, 1e-3);

  score.OnSpeedBonusLoss.Invoke(5);
  EXPECT_EQ(meter.NumberText->Text(), "0");
  // The target drops to zero immediately, while the visible width needs further frames to get
  // there.
  EXPECT_FLOAT_EQ(meter._targetProgress, 0.0f);
  Step(120);
  EXPECT_NEAR(meter.TopMaskTransform->Size().x, 0.0f, 0.5f);
}

// Which widgets each kind of mode shows (score, level-progress bar, star meter, speed meter).
struct HudShownCase {
  GameModeType kind;
  // The star and speed meters have no column because the test expects both hidden for each of the
  // kinds listed.
  bool score;
  bool levelProgress;
};

// WithParamInterface adds the table rows to the existing fixture, so its helpers and clips stay
// usable.
class HudShownForTest : public HudMetersTest, public ::testing::WithParamInterface<HudShownCase> {};

TEST_P(HudShownForTest, WidgetsHideThemselvesForTheModesTheyAreNotShownFor) {
  const HudShownCase& row = GetParam();
  BuildScene(&Configuration("Kind", {{"ModeKind", static_cast<int>(row.kind)}}));
  // Makes sure the scene really runs the kind of this row before the widgets are judged by it.
  ASSERT_EQ(Mode().ModeType(), row.kind);
  auto& score = Make<ScoreComponent>("UI/Hud/Score");
  auto& stars = Make<StarsMeterComponent>("UI/Hud/StarsMeter");
  auto& speed = Make<SpeedBonusMeterComponent>("UI/Hud/SpeedBonusMeter");
  auto& progress = Make<LevelPassedProgress>("UI/Hud/LevelPassedProgress");
  score.Init(Mode());
  stars.Init(Mode(), *Mode().Timer);
  speed.Init(Mode());
  progress.Init(Mode());
  EXPECT_EQ(score.Object().ActiveSelf(), row.score);
  EXPECT_EQ(score.ScoreController != nullptr, row.score) << "a hidden score follows nothing";
  // ShownFor judges the kind of mode only. The daily challenge passes it and yet the bar stays
  // hidden at the end, so both checks are needed.
  EXPECT_EQ(LevelPassedProgress::ShownFor(Mode()), row.levelProgress);
  EXPECT_FALSE(stars.Object().ActiveSelf());
  EXPECT_FALSE(speed.Object().ActiveSelf());
  // Not one of these modes has a level count: the bar stays hidden between its levels too.
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // A cleared board is the moment when the bar would appear in a set with levels.
  ASSERT_TRUE(ClearBoard());
  Step();
  EXPECT_FALSE(progress.Object().ActiveSelf());
}

// The collection kind is not in the table; the star-meter tests above cover it, with the clock
// that meter follows.
INSTANTIATE_TEST_SUITE_P(Kinds, HudShownForTest,
                         ::testing::Values(HudShownCase{GameModeType::Dash, true, false},
                                           HudShownCase{GameModeType::Relaxation, true, false},
                                           HudShownCase{GameModeType::DailyChallenge, false, true},
                                           HudShownCase{GameModeType::Tutorial, false, false}));

}  // namespace
}  // namespace Velonti::Mosaro::UI
