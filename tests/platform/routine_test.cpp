/*
 * Runs coroutines on a component and checks in which frame, and at which point of it, they resume.
 * StartRoutine runs a routine up to its first wait, and Step then advances the frames or seconds
 * that the awaited object asks for. Component hooks and routines write into one journal, so a
 * single comparison shows how they interleave. Further tests cover nesting, stopping,
 * deactivation, errors and waiting for a scene load, often using the running count or a handle to
 * show that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using platform::Component;
using platform::EndOfFrame;
using platform::FixedStep;
using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;
using platform::WaitUntil;

// The journal is null until a test sets it, so tests that just count resumptions get no hook
// entries.
struct Host : Component {
  std::vector<std::string>* journal = nullptr;
  void OnUpdate() override {
    if (journal) journal->push_back("update");
  }
  void OnLateUpdate() override {
    if (journal) journal->push_back("late");
  }
};

// Sets a flag when the routine's frame is destroyed (its locals go with it).
struct Sentinel {
  // The flag must outlive the routine's frame, because the destructor writes through this pointer.
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

class RoutineTest : public testsupport::EngineTest {
 protected:
  // The base fixture is constructed first, so its world is ready when this initializer creates the
  // object.
  Host& host = World().CreateObject("host").AddComponent<Host>();
  std::vector<std::string> journal;
  using V = std::vector<std::string>;
  // Emptying the journal on each read means that an expectation covers just what happened since
  // the previous one.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// The coroutine frame keeps a reference to the journal and not a copy, so the journal has to exist
// for as long as the routine can resume.
Routine Frames(std::vector<std::string>& j) {
  j.push_back("begin");
  co_await NextFrame{};
  j.push_back("frame 1");
  co_await NextFrame{};
  j.push_back("frame 2");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnceAFrameAfterTheUpdates) {
  host.journal = &journal;
  host.StartRoutine(Frames(journal));
  EXPECT_EQ(Take(), (V{"begin"}));
  Step();
  // The resumption falls between the update and late update hooks of the same frame.
  EXPECT_EQ(Take(), (V{"update", "frame 1", "late"}));
  Step();
  EXPECT_EQ(Take(), (V{"update", "frame 2", "late"}));
  Step();
  EXPECT_EQ(Take(), (V{"update", "late"}));
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, SecondsWaitForScaledTimeAndResumeInTheFirstFrameThatReachesThem) {
  // Started in a frame, a zero-second wait still resumes in the next frame.
  int done = 0;
  // A coroutine lambda reaches its captures through the lambda object, so it is kept in a named
  // local that outlives the waits. The seconds parameter is copied into the coroutine frame.
  auto waiter = [&](float seconds) -> Routine {
    co_await WaitSeconds{seconds};
    ++done;
  };
  host.StartRoutine(waiter(0.0f));
  host.StartRoutine(waiter(0.5f));
  EXPECT_EQ(done, 0);
  // The zero wait ends here, while the other one has 0.1 s of its 0.5 s behind it.
  Step(1, 0.1);
  EXPECT_EQ(done, 1);
  Step(3, 0.1);  // 0.4 s
  EXPECT_EQ(done, 1);
  Step(1, 0.1);  // 0.5 s
  EXPECT_EQ(done, 2);

  // Paused time (scale 0) holds a seconds wait, not a real-time one.
  int real = 0;
  auto realWaiter = [&]() -> Routine {
    co_await platform::WaitSecondsRealtime{0.2f};
    ++real;
  };
  host.StartRoutine(waiter(0.2f));
  host.StartRoutine(realWaiter());
  Time().SetTimeScale(0.0f);
  // Three frames add 0.3 s of real time, enough for the 0.2 s real-time wait, but no scaled time.
  // The scaled wait therefore needs the two full frames after the scale is back at 1.
  Step(3, 0.1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(real, 1);
  Time().SetTimeScale(1.0f);
  Step(2, 0.1);
  EXPECT_EQ(done, 3);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingInTheSameFrame) {
  host.journal = &journal;
  auto routine = [&]() -> Routine {
    co_await EndOfFrame{};
    journal.push_back("end of frame");
    // Awaiting again at the end of a frame means the end of the next one, otherwise both entries
    // would land in the same frame.
    co_await EndOfFrame{};
    journal.push_back("end of next frame");
  };
  host.StartRoutine(routine());
  Step();
  EXPECT_EQ(Take(), (V{"update", "late", "end of frame"}));
  Step();
  EXPECT_EQ(Take(), (V{"update", "late", "end of next frame"}));
}

TEST_F(RoutineTest, FixedStepWaitsCountSimulationSteps) {
  int steps = 0;
  auto routine = [&]() -> Routine {
    for (;;) {
      co_await FixedStep{};
      ++steps;
    }
  };
  host.StartRoutine(routine());
  // A fixed step is 0.02 s, so half of one resumes nothing.
  Step(1, 0.01);
  EXPECT_EQ(steps, 0);
  Step(1, 0.01);  // 0.02 s: the first step
  EXPECT_EQ(steps, 1);
  // One frame of 0.1 s holds five fixed steps, and the routine resumes in each of them: 1 + 5 = 6.
  Step(1, 0.1);  // five more
  EXPECT_EQ(steps, 6);
}

TEST_F(RoutineTest, WaitUntilChecksItsPredicateInLaterFramesOnly) {
  bool flag = true;
  int checks = 0;
  bool done = false;
  auto routine = [&]() -> Routine {
    co_await WaitUntil{[&] {
      ++checks;
      return flag;
    }};
    done = true;
  };
  host.StartRoutine(routine());
  // The flag is already true when the routine starts, yet the predicate has not been called:
  // awaiting it does not test it at once.
  EXPECT_EQ(checks, 0);
  flag = false;
  Step(2);
  // One check per frame. The third frame checks again, finds true and resumes the routine straight
  // away.
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(done);
  flag = true;
  Step();
  EXPECT_TRUE(done);
}

// The name is taken by value so that the text lives in the routine's own frame across its waits.
// With zero frames the routine finishes without suspending.
Routine Child(std::vector<std::string>& j, std::string name, int frames) {
  j.push_back(name + " begin");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  j.push_back(name + " end");
}

TEST_F(RoutineTest, NestedRoutinesRunAsStepsOfTheirParent) {
  auto parent = [&]() -> Routine {
    journal.push_back("parent begin");
    co_await Child(journal, "instant", 0);
    co_await Child(journal, "child", 2);
    journal.push_back("parent end");
  };
  host.StartRoutine(parent());
  // The first child never waits, so the parent goes on to the second within the same StartRoutine
  // call.
  EXPECT_EQ(Take(), (V{"parent begin", "instant begin", "instant end", "child begin"}));
  Step();
  EXPECT_TRUE(Take().empty());
  Step();
  // The parent continues in the very frame in which its child ends; no extra frame is lost.
  EXPECT_EQ(Take(), (V{"child end", "parent end"}));
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndWithStopAllRoutines) {
  bool parentLocals = false, childLocals = false, stoppedLocals = false;
  int resumed = 0;
  auto deep = [&]() -> Routine {
    Sentinel s{&childLocals};
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  };
  auto outer = [&]() -> Routine {
    Sentinel s{&parentLocals};
    // The parent is suspended inside its child, so ending the parent has to release both frames.
    co_await deep();
  };
  Host& doomed = World().CreateObject("doomed").AddComponent<Host>();
  doomed.StartRoutine(outer());
  Step();
  EXPECT_EQ(resumed, 1);
  // Both sentinels must fire within this call, before another frame runs. The step after it shows
  // that the inner loop does not resume.
  World().Destroy(doomed.Object());
  EXPECT_TRUE(parentLocals);
  EXPECT_TRUE(childLocals);
  Step();
  EXPECT_EQ(resumed, 1);

  auto forever = [&]() -> Routine {
    Sentinel s{&stoppedLocals};
    for (;;) co_await WaitSeconds{1.0f};
  };
  auto handle = host.StartRoutine(forever());
  EXPECT_TRUE(handle.IsRunning());
  host.StopAllRoutines();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(stoppedLocals);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndItsSiblings) {
  int afterStop = 0;
  int siblingRuns = 0;
  auto sibling = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++siblingRuns;
    }
  };
  auto stopper = [&]() -> Routine {
    co_await NextFrame{};
    // A running coroutine cannot be destroyed under its own feet, so the stop takes effect for it
    // at its next wait. The first increment happens and the second does not.
    host.StopAllRoutines();
    ++afterStop;  // runs on to its next wait, then ends
    co_await NextFrame{};
    ++afterStop;
  };
  host.StartRoutine(stopper());
  // The sibling starts second and is stopped before its first resumption, which is why its count
  // stays at 0.
  host.StartRoutine(sibling());
  Step(3);
  EXPECT_EQ(afterStop, 1);
  EXPECT_EQ(siblingRuns, 0);
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndInactiveObjectsCannotStartThem) {
  int ticks = 0;
  auto ticker = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  };
  auto handle = host.StartRoutine(ticker());
  Step();
  host.Object().SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  // Activating the object again does not revive the routine, so ticks stays at 1.
  host.Object().SetActive(true);
  Step();
  EXPECT_EQ(ticks, 1);
  host.Object().SetActive(false);
  EXPECT_THROW(host.StartRoutine(ticker()), std::logic_error);
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  bool caughtInParent = false;
  auto failing = []() -> Routine {
    // Waiting first makes the error arise inside Step and not inside StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("broken tile");
  };
  auto catching = [&]() -> Routine {
    try {
      // An error in a child is rethrown at the parent's await, where it can be caught. The same
      // routine started on its own has no parent, so its error goes to the log.
      co_await failing();
    } catch (const std::runtime_error&) {
      caughtInParent = true;
    }
  };
  host.StartRoutine(failing());
  host.StartRoutine(catching());
  Step();
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "A routine ended with an error: broken tile"));
  EXPECT_TRUE(caughtInParent);
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAnOperationResumesOnceItIsDone) {
  World().RegisterScene("next", [](platform::SceneGraph& g) { g.CreateObject("NextRoot"); });
  platform::SceneObject& keeper = World().CreateObject("keeper");
  // The scene change removes the objects of the old scene. Without this the loader and its routine
  // would go too, and loaded would stay false.
  World().DontDestroyOnLoad(keeper);
  Host& loader = keeper.AddComponent<Host>();
  std::vector<float> progress;
  bool loaded = false;
  auto routine = [&]() -> Routine {
    auto op = loader.Object().Graph().LoadSceneInBackground("next");
    // While activation is held back the progress stops at 0.9, which is what ends the polling loop
    // below.
    op->SetAllowSceneActivation(false);
    while (op->Progress() < 0.9f) co_await NextFrame{};
    progress.push_back(op->Progress());
    // This has to come before the await, as the operation cannot finish while activation is
    // forbidden.
    op->SetAllowSceneActivation(true);
    co_await op;
    loaded = loader.Object().Graph().Find("NextRoot") != nullptr;
  };
  loader.StartRoutine(routine());
  Step(4);
  EXPECT_EQ(progress, (std::vector<float>{0.9f}));
  EXPECT_TRUE(loaded);
}

}  // namespace
