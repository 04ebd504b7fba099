// The score's climb and drop, the multi-match banner, the clock's texts and count-up, the
// bonus label's formats and titles, and the timer's animation around a bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameTimer.h"
#include "ui/HudFixture.h"
#include "ui/ScoreComponent.h"
#include "ui/TimeBonusLabel.h"
#include "ui/TimerComponent.h"

namespace Velonti::Mosaro::UI {
namespace {

// Plays a real timed game but freezes its clock, so that a label changes only when a test changes
// the score or the time.
class HudScoreTimerTest : public hudtest::HudTest {
 protected:
  // An endless game with a 60 s clock, started, its clock held still.
  void StartTimedGame() {
    BuildScene(&Configuration("Timed", {{"TimerEnabled", true}, {"TimeLimit", 60}}));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    // Without the pause each stepped frame would eat into the time left and the exact texts
    // expected below would drift.
    Mode().Timer->PauseTimer();
  }
  // Sets the time left by adding the difference. With a limit of 60 and nothing elapsed, asking
  // for 30 adds 0 - (60 - 30) = -30; asking for 50 afterwards adds 20.
  void SetTimeLeft(float left) {
    GameTimer& timer = *Mode().Timer;
    timer.AddTime(timer.TimeSinceStart() - (timer.TimeLimit() - left), "test");
  }
};

TEST_F(HudScoreTimerTest, TheScoreClimbsATenthOfTheGapPlusOneAndDropsAtOnce) {
  StartTimedGame();
  auto& score = Make<ScoreComponent>("UI/Hud/Score");
  score.Init(Mode());
  ASSERT_TRUE(score.Object().ActiveSelf());
  Mode().ScoreController->SetScore(1000);
  Step();
  // From 0 the first frame moves by (1000 - 0) / 10 + 1 = 101.
  EXPECT_EQ(score._scoreText->Text(), "101");
  std::vector<int> shown{101};
  // The cap of 200 frames ends the loop if the climb stalls; the assertion after it then fails
  // instead of the test hanging.
  for (int i = 0; i < 200 && shown.back() != 1000; ++i) {
    Step();
    shown.push_back(std::stoi(score._scoreText->Text()));
  }
  ASSERT_EQ(shown.back(), 1000);
  EXPECT_GT(shown.size(), 10u) << "climbs over several frames";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // The step is 89.9 + 1 = 90.9, cut to 90, so the second frame shows 191.
  EXPECT_EQ(shown[1], 101 + 90) << "(1000 - 101) / 10 + 1, truncated";

  Mode().ScoreController->SetScore(500);
  Step();
  EXPECT_EQ(score._scoreText->Text(), "500") << "more than ten below: at once";
  Mode().ScoreController->SetScore(0);
  Step();
  EXPECT_EQ(score._scoreText->Text(), "0");
}

// The banner and the score number take turns: while one is active the other is hidden.
TEST_F(HudScoreTimerTest, AMultiMatchOfTwoShowsTheBannerForTwoSecondsAndOneShowsNothing) {
  StartTimedGame();
  auto& score = Make<ScoreComponent>("UI/Hud/Score");
  score.Init(Mode());
  platform::SceneObject& banner = score._multiMatchText->Object();
  platform::SceneObject& number = score._scoreText->Object();
  ASSERT_FALSE(banner.ActiveSelf());

  // The event is raised by hand, so no matches have to be played on the board.
  Mode().ScoreController->OnMultyMatch.Invoke(1);
  Step();
  EXPECT_FALSE(banner.ActiveSelf());
  EXPECT_TRUE(number.ActiveSelf());

  Mode().ScoreController->OnMultyMatch.Invoke(2);
  EXPECT_EQ(score._multiMatchText->Text(), "MultiMatch_Title 2");
  Step(114);  // 1.9 s
  EXPECT_TRUE(banner.ActiveSelf());
  EXPECT_FALSE(number.ActiveSelf());
  // Together with the 114 frames above this makes 122, or about 2.03 seconds, just past the two
  // seconds the banner stays.
  Step(8);
  EXPECT_FALSE(banner.ActiveSelf());
  EXPECT_TRUE(number.ActiveSelf());
}

// Rounding up comes first: 59.995 becomes 60.00 and shows a full minute, while 59.99 is already a
// whole hundredth and is cut to 59. The hour example is 61 minutes and 5 seconds, of which the
// minutes wrap to 01, and a negative time shows as zero.
TEST(HudTimerFormat, SecondsAreRoundedUpToTheHundredthThenTruncated) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "00:00"},   {59.99f, "00:59"}, {59.5f, "00:59"},  {59.995f, "01:00"},
      {60.0f, "01:00"},  {61.7f, "01:01"},  {0.001f, "00:00"}, {3665.0f, "01:05"},  // an hour wraps
      {-3.0f, "00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimerComponent::FormatTime(seconds), text) << seconds;
}

// The short form without minutes holds up to exactly 59. At 59.5 the long form takes over although
// the seconds are still cut to 59, hence "+00:59".
TEST(HudTimeBonusFormat, AboveFiftyNineSecondsMinutesAreShown) {
  const std::vector<std::pair<float, std::string>> cases = {
      {60.0f, "+01:00"}, {15.0f, "+:15"}, {59.0f, "+:59"}, {59.5f, "+00:59"}, {125.0f, "+02:05"}, {0.0f, "+:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeBonusLabel::FormatBonus(seconds), text) << seconds;
}

// A reason outside the three known ones, the empty one included, gives an empty title and no
// error.
TEST_F(HudScoreTimerTest, TheBonusTitleFollowsTheReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {GameTimer::TIME_ADD_REASON_AD, "TimeInABottle_Title"},
      {GameTimer::TIME_ADD_REASON_BONUS, "Time Bonus"},
      {GameTimer::TIME_ADD_REASON_LEVEL_PASSED, "PuzzleComplete_Title"},
      {"", ""},
      {"cheat", ""},
  };
  for (const auto& [reason, title] : cases) EXPECT_EQ(TimeBonusLabel::TitleFor(reason), title) << reason;
}

TEST_F(HudScoreTimerTest, TheClockCountsOnlyAfterItsStartAnimationAndRoundsUp) {
  StartTimedGame();
  auto& timer = Make<TimerComponent>("UI/Hud/Timer");
  EXPECT_EQ(timer._timeText->Text(), "00:00");
  // The game screen shows the clock for a timed game.
  timer.Enable();
  timer.Init(*Mode().Timer);
  ASSERT_TRUE(timer.Animator);
  EXPECT_EQ(timer.Animator->CurrentState(), TimerComponent::kStartState);
  // Twenty frames are a third of a second, still inside the start animation; the thirty after them
  // carry the clock past it.
  Step(20);
  EXPECT_EQ(timer._timeText->Text(), "00:00") << "the start animation is still playing";
  Step(30);
  EXPECT_TRUE(timer._timeUpdateEnabled);
  // It counts up from 00:00 to the time left, then follows it.
  EXPECT_NE(timer._timeText->Text(), "01:00");
  Step(120);
  EXPECT_EQ(timer._timeText->Text(), "01:00");

  // The same rounding as in the format test, now read from the live label one frame after each
  // change.
  const std::vector<std::pair<float, std::string>> cases = {{59.995f, "01:00"}, {59.99f, "00:59"}, {59.5f, "00:59"}};
  for (const auto& [left, text] : cases) {
    SetTimeLeft(left);
    Step();
    EXPECT_EQ(timer._timeText->Text(), text) << left;
  }
}

TEST_F(HudScoreTimerTest, AddedTimeIsCountedUpAndTheBonusLabelPlaysWithTheAnimation) {
  StartTimedGame();
  auto& timer = Make<TimerComponent>("UI/Hud/Timer");
  timer.Enable();
  timer.Init(*Mode().Timer);
  // Long enough for the start animation and the first count-up to finish, so that the next change
  // starts from a settled clock.
  Step(160);
  SetTimeLeft(30.0f);
  Step();
  ASSERT_EQ(timer._timeText->Text(), "00:30");

  SetTimeLeft(50.0f);
  // The time was already added on the line before; this call only announces it, so the count-up
  // and the label are driven separately.
  timer.ShowBonusTime(20.0f, GameTimer::TIME_ADD_REASON_BONUS);
  Step();
  // The gap is 50 - 30 = 20 and a tenth of it is 2, which gives 32.
  EXPECT_EQ(timer._timeText->Text(), "00:32") << "a tenth of the way in the first frame";
  Step(120);
  EXPECT_EQ(timer._timeText->Text(), "00:50");

  ASSERT_TRUE(timer._timeBonusLabel);
  platform::SceneObject& label = timer._timeBonusLabel->Object();
  EXPECT_EQ(timer.Animator->CurrentState(), TimerComponent::kShowBonusState);
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_EQ(timer._timeBonusLabel->_valueText->Text(), "+:20");
  EXPECT_EQ(timer._timeBonusLabel->_titleText->Text(), "Time Bonus");

  // A second bonus while the first shows: hidden, then shown again with the new value.
  timer.ShowBonusTime(60.0f, GameTimer::TIME_ADD_REASON_AD);
  // No frame is stepped after the second call: the triggers, the state and the label's texts must
  // all have changed within it.
  const auto& history = timer.Animator->TriggerHistory();
  ASSERT_GE(history.size(), 3u);
  // Only the last three triggers are compared, since the start of the clock may have put others
  // before them.
  EXPECT_EQ(std::vector<std::string>(history.end() - 3, history.end()),
            (std::vector<std::string>{"show_bonus", "hide_bonus", "show_bonus"}));
  EXPECT_EQ(timer.Animator->CurrentState(), TimerComponent::kShowBonusState);
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_EQ(timer._timeBonusLabel->_valueText->Text(), "+01:00");
  EXPECT_EQ(timer._timeBonusLabel->_titleText->Text(), "TimeInABottle_Title");

  Step(150);
  EXPECT_EQ(timer.Animator->CurrentState(), "timer_counting");
  EXPECT_FALSE(label.ActiveSelf());
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
