// A question dialog over a running game pauses it (the mode's clock stops, the music plays on)
// and resumes it when it goes, after the handler that may resume it itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "core/GameTimer.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using Events = std::vector<std::string>;

class QuestionPauseTest : public testsupport::GameHarness {
 protected:
  QuestionPauseTest() {
    viewstest::CopyDialogContent(ContentDir());
    viewstest::RegisterDialogTypes(Engine());
    viewstest::MakeRootCanvas(Engine());
  }

  // A timed game at its first puzzle, with the events so far taken.
  void StartTimedGame() {
    BuildScene(&Configuration("Timed", {{"TimerEnabled", true}, {"TimeLimit", 60}}));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    Step(10);
    TakeEvents();
  }
  float Clock() const { return Mode().Timer->TimeSinceStart(); }
};

TEST_F(QuestionPauseTest, TheGamePausesAtTheFirstFrameWithoutPausingTheSound) {
  StartTimedGame();
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(controller->GamePaused) << "nothing happens before the dialog's first frame";
  Step();
  EXPECT_TRUE(controller->GamePaused);
  EXPECT_EQ(TakeEvents(), Events{"OnGamePaused"});
  const float before = Clock();
  Step(60);
  EXPECT_FLOAT_EQ(Clock(), before) << "the mode's clock stands still while the question is open";
  // Closed before the harness goes (its event log does not outlive the test).
  dialog->Dismiss();
  Step();
  EXPECT_EQ(TakeEvents(), Events{"OnGameResumed"});
}

TEST_F(QuestionPauseTest, TheDialogResumesAfterTheHandlerWhateverTheAnswer) {
  struct Case {
    const char* answer;
    bool handlerResumes;  // as the game screen's "No" does
    Events expected;
  };
  const std::vector<Case> cases = {
      {"positive", false, {"answered", "OnGameResumed"}},
      {"back key", false, {"answered", "OnGameResumed"}},
      {"back key", true, {"answered", "OnGameResumed", "sound unpaused", "OnGameResumed"}},
  };
  StartTimedGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.handlerResumes ? ", the handler resumes" : ""));
    SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
    ASSERT_NE(dialog, nullptr);
    auto answered = [this, resumes = c.handlerResumes] {
      events.push_back("answered");
      if (resumes) controller->ResumeGame(true);
    };
    dialog->OnPositiveClickAction.Subscribe(answered);
    dialog->OnNegativeClickAction.Subscribe(answered);
    Step();
    ASSERT_EQ(TakeEvents(), Events{"OnGamePaused"});

    if (std::string(c.answer) == "positive") {
      const uint64_t frame = NextFrame();
      Engine().Input().ScheduleClick(frame, viewstest::ScreenCenter(dialog->PositiveButton->Object()));
      Step(2);
    } else {
      Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
      Step();
    }
    EXPECT_EQ(TakeEvents(), c.expected);
    EXPECT_FALSE(controller->GamePaused);
    const float before = Clock();
    Step(30);
    EXPECT_GT(Clock(), before) << "the clock runs again";
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
