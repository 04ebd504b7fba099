#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/GameTimer.h"
#include "support/EngineFixture.h"

namespace {

using Velonti::Mosaro::GameTimer;
using Strings = std::vector<std::string>;

// Ticks a game clock from the engine's frame loop, as the mode does.
struct ClockDriver : platform::Component {
  GameTimer* timer = nullptr;
  void OnUpdate() override { timer->Tick(Object().Graph().GetClock()); }
};

class GameTimerTest : public testsupport::EngineTest {
 protected:
  // Ticks the clock every frame and writes its events into the journal.
  void Drive(GameTimer& timer) {
    World().CreateObject("clock").AddComponent<ClockDriver>().timer = &timer;
    timer.OnCountdownAction.Subscribe([this](int seconds) { journal.push_back(std::to_string(seconds)); });
    timer.OnTimeIsUpAction.Subscribe([this, &timer] {
      journal.push_back(timer.Stopped() ? "up" : "up while running");
    });
    timer.OnTimeAddedAction.Subscribe([this, &timer](float seconds, const std::string& reason) {
      journal.push_back("added " + std::to_string(static_cast<int>(seconds)) + " " + reason + " -> " +
                        std::to_string(timer.GetTimeToShow()));
    });
  }
  Strings Take() { return std::exchange(journal, {}); }
  // Frames of a quarter second: every sum of them is exact.
  static constexpr double kQuarter = 0.25;

  Strings journal;
};

TEST_F(GameTimerTest, AnUnlimitedClockCountsUpAndNeverAnnounces) {
  GameTimer timer(0.0f);
  Drive(timer);
  EXPECT_FALSE(timer.IsLimited());
  EXPECT_TRUE(timer.Stopped());
  Step(4, kQuarter);  // made stopped: nothing moves
  EXPECT_EQ(timer.TotalTime(), 0.0f);

  timer.StartTimer();
  Step(240, kQuarter);
  EXPECT_EQ(timer.GetTimeToShow(), 60.0f);
  EXPECT_EQ(timer.GetFormattedTime(), "01:00");
  EXPECT_TRUE(Take().empty());

  // Added time lowers the counted-up value but never the time played.
  timer.AddTime(20.0f, GameTimer::TIME_ADD_REASON_BONUS);
  EXPECT_EQ(timer.TimeSinceStart(), 40.0f);
  EXPECT_EQ(timer.TotalTime(), 60.0f);
  timer.AddTime(45.0f, "");
  EXPECT_EQ(timer.GetTimeToShow(), -5.0f);
  EXPECT_EQ(timer.GetFormattedTime(), "-00:05");
  EXPECT_EQ(Take(), (Strings{"added 20 bonused_time -> 40.000000", "added 45  -> -5.000000"}));
  EXPECT_FALSE(timer.Stopped());
}

struct CountdownCase {
  const char* name;
  float limit;
  float timeScale;  // quarter-second frames scaled to the frame length the case needs
  int frames;
  Strings expected;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class CountdownTest : public GameTimerTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, AnnouncesEachWholeSecondOnceThenTimeIsUp) {
  const CountdownCase& c = GetParam();
  Time().SetTimeScale(c.timeScale);
  GameTimer timer(c.limit);
  Drive(timer);
  timer.StartTimer();
  std::vector<Strings> perFrame;
  for (int i = 0; i < c.frames + 3; ++i) {
    Step(1, kQuarter);
    perFrame.push_back(Take());
  }
  Strings all;
  for (const auto& frame : perFrame) all.insert(all.end(), frame.begin(), frame.end());
  EXPECT_EQ(all, c.expected);
  // Time-up comes in the frame where the time left first reaches zero, and only then.
  EXPECT_EQ(perFrame[c.frames - 1].back(), "up");
  EXPECT_TRUE(timer.Stopped());
  EXPECT_EQ(timer.GetTimeToShow(), 0.0f);
  EXPECT_EQ(timer.GetFormattedTime(), "00:00");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CountdownTest,
    ::testing::Values(
        // 0 is announced at 0.75 s left; the frame that reaches exactly 0 only raises time-up.
        CountdownCase{"QuarterSecondFrames", 5.0f, 1.0f, 20, {"4", "3", "2", "1", "0", "up"}},
        // Whole-second frames reach exactly 0 from 1 s left: the 0 notice comes first, same step.
        CountdownCase{"WholeSecondFrames", 5.0f, 4.0f, 5, {"4", "3", "2", "1", "0", "up"}},
        CountdownCase{"SixSeconds", 6.0f, 4.0f, 6, {"5", "4", "3", "2", "1", "0", "up"}},
        // Twelve seconds: nothing above 10 is announced.
        CountdownCase{"TwelveSeconds", 12.0f, 4.0f, 12,
                      {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "up"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameTimerTest, ARestoredClockUnderOneSecondNeverAnnouncesZeroButRunsOut) {
  GameTimer timer(10.0f, 9.5f);
  Drive(timer);
  EXPECT_EQ(timer.GetTimeToShow(), 0.5f);
  EXPECT_EQ(timer.TotalTime(), 0.0f);
  timer.StartTimer();
  Step(1, kQuarter);
  EXPECT_TRUE(Take().empty());
  Step(1, kQuarter);
  EXPECT_EQ(Take(), (Strings{"up"}));

  // Time-up stops the clock once; time added and a start make it run and run out again.
  Step(4, kQuarter);
  EXPECT_TRUE(Take().empty());
  timer.AddTime(2.0f, GameTimer::TIME_ADD_REASON_AD);
  timer.StartTimer();
  Step(8, kQuarter);
  EXPECT_EQ(Take(), (Strings{"added 2 ads_show_time -> 2.000000", "1", "0", "up"}));
}

struct AddedTimeCase {
  const char* name;
  float added;
  int silentFrames;
  std::string next;
};
void PrintTo(const AddedTimeCase& c, std::ostream* os) { *os << c.name; }

class AddedTimeTest : public GameTimerTest, public ::testing::WithParamInterface<AddedTimeCase> {};

TEST_P(AddedTimeTest, TimeAddedInTheLastTenSecondsIsAnnouncedFromItsNewWholeValue) {
  const AddedTimeCase& c = GetParam();
  GameTimer timer(10.0f);
  Drive(timer);
  timer.StartTimer();
  Step(18, kQuarter);  // 5.5 s left
  EXPECT_EQ(Take(), (Strings{"9", "8", "7", "6", "5"}));

  timer.AddTime(c.added, GameTimer::TIME_ADD_REASON_BONUS);
  Take();
  Step(c.silentFrames, kQuarter);
  EXPECT_TRUE(Take().empty());
  Step(1, kQuarter);
  EXPECT_EQ(Take(), (Strings{c.next}));
  EXPECT_EQ(timer.TotalTime(), (18 + c.silentFrames + 1) * 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AddedTimeTest,
    ::testing::Values(
        // 12.5 s left: quiet until the time left falls below 11.
        AddedTimeCase{"AboveTen", 7.0f, 6, "10"},
        AddedTimeCase{"WithinTen", 2.0f, 0, "7"},
        // Taken away: the clock jumps down and says so.
        AddedTimeCase{"TakenAway", -3.0f, 0, "2"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameTimerTest, PauseAndStopAreIndependentAndFreezeEverything) {
  GameTimer timer(3.0f);
  Drive(timer);
  int expired = 0;
  auto sub = timer.AddSubTimer(1.0f, [&] { ++expired; });

  timer.StartTimer();
  timer.PauseTimer();
  timer.StartTimer();  // does not lift the pause
  Step(8, kQuarter);
  EXPECT_EQ(timer.TimeSinceStart(), 0.0f);

  timer.ResumeTimer();
  timer.StopTimer();
  timer.ResumeTimer();  // does not lift the stop
  Step(8, kQuarter);
  EXPECT_EQ(timer.TotalTime(), 0.0f);
  EXPECT_EQ(sub->Time, 1.0f);
  EXPECT_TRUE(Take().empty());

  timer.StartTimer();
  Step(3, kQuarter);
  EXPECT_EQ(sub->Time, 0.25f);
  EXPECT_EQ(Take(), (Strings{"2"}));

  // A reset lifts both flags and zeroes both counters; it leaves the sub-timers and the
  // countdown memory alone (2 was announced, so 2 left is not announced again).
  timer.PauseTimer();
  timer.StopTimer();
  Step(4, kQuarter);
  timer.ResetTimer(Time());
  EXPECT_FALSE(timer.Paused());
  EXPECT_FALSE(timer.Stopped());
  EXPECT_EQ(timer.TimeSinceStart(), 0.0f);
  EXPECT_EQ(timer.StartTime(), static_cast<float>(Time().Time()));
  Step(4, kQuarter);
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(Take().empty());
  Step(1, kQuarter);
  EXPECT_EQ(Take(), (Strings{"1"}));
}

TEST_F(GameTimerTest, SubTimerCallbacksMayRemoveThemselvesOrAddOthersWithoutSkippingAny) {
  GameTimer timer(0.0f);
  Drive(timer);
  Strings calls;
  GameTimer::SubTimerRef added;
  auto a = timer.AddSubTimer(0.5f, [&] { calls.push_back("a"); });
  auto longer = timer.AddSubTimer(5.0f, [&] { calls.push_back("longer"); });
  GameTimer::SubTimerRef self;
  self = timer.AddSubTimer(0.5f, [&] {
    calls.push_back("self");
    timer.RemoveSubTimer(self);  // clears the very callback that is running
    added = timer.AddSubTimer(0.5f, [&] { calls.push_back("added"); });
  });
  auto c = timer.AddSubTimer(0.5f, [&] { calls.push_back("c"); });

  timer.StartTimer();
  Step(1, kQuarter);
  Step(1, kQuarter);
  // Walked last to first; each expires once; the newcomer waits for the next step.
  EXPECT_EQ(calls, (Strings{"c", "self", "a"}));
  EXPECT_EQ(longer->Time, 4.5f);
  EXPECT_EQ(added->Time, 0.5f);
  EXPECT_EQ(timer.SubTimers(), (std::vector<GameTimer::SubTimerRef>{longer, added}));
  EXPECT_FALSE(self->OnTime);
  EXPECT_FALSE(a->Active);

  Step(2, kQuarter);
  EXPECT_EQ(calls, (Strings{"c", "self", "a", "added"}));
  EXPECT_EQ(longer->Time, 4.0f);
}

TEST_F(GameTimerTest, SubTimerListHousekeeping) {
  GameTimer timer(0.0f);
  Drive(timer);
  timer.StartTimer();

  // Appended as made (inactive): dropped at the end of the next step without counting down.
  auto idle = std::make_shared<GameTimer::SubTimer>(1.0f);
  timer.AddSubTimer(idle);
  Step(1, kQuarter);
  EXPECT_TRUE(timer.SubTimers().empty());
  EXPECT_EQ(idle->Time, 1.0f);

  // Its owner arms it, appends it twice by mistake: it still counts at the clock's pace.
  int rings = 0;
  idle->Active = true;
  idle->OnTime = [&] {
    // Re-armed from its own callback, it keeps running.
    if (++rings < 2) {
      idle->Reset();
      idle->Active = true;
    }
  };
  timer.AddSubTimer(idle);
  timer.AddSubTimer(idle);
  Step(1, kQuarter);
  EXPECT_EQ(idle->Time, 0.75f);
  Step(3, kQuarter);
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(idle->Time, 1.0f);
  Step(4, kQuarter);
  EXPECT_EQ(rings, 2);
  EXPECT_TRUE(timer.SubTimers().empty());

  // An empty callback simply expires; removing what is not listed (or nothing) is harmless.
  auto silent = timer.AddSubTimer(0.25f, nullptr);
  timer.RemoveSubTimer(nullptr);
  timer.RemoveSubTimer(idle);
  Step(1, kQuarter);
  EXPECT_FALSE(silent->Active);
  EXPECT_EQ(silent->Time, 0.0f);  // the expired value stays readable
  EXPECT_TRUE(timer.SubTimers().empty());
}

struct FormatCase {
  float limit;
  float sinceStart;
  float shown;
  const char* text;
};

class FormatTest : public GameTimerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ShowsMinutesWithinTheHourAndWholeSeconds) {
  const FormatCase& c = GetParam();
  GameTimer timer(c.limit, c.sinceStart);
  EXPECT_EQ(timer.GetTimeToShow(), c.shown);
  EXPECT_EQ(timer.GetFormattedTime(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatTest,
                         ::testing::Values(FormatCase{120.0f, 0.5f, 119.5f, "01:59"},
                                           FormatCase{10.0f, 0.0f, 10.0f, "00:10"},
                                           FormatCase{10.0f, 12.0f, 0.0f, "00:00"},  // past the limit
                                           FormatCase{0.0f, 3725.75f, 3725.75f, "02:05"},
                                           FormatCase{0.0f, 0.0f, 0.0f, "00:00"}));

}  // namespace
