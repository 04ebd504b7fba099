// The tutorial on the game's own screen: the overlay included in the screen's layout starts the
// game after its introduction, and the back key follows what the tutorial is doing.
#include <gtest/gtest.h>

#include "modes/TutorialInfo.h"
#include "ui/BoardWidgetsFixture.h"
#include "ui/GameView.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TutorialComponent.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {
namespace {

using boardwidgetstest::BoardWidgetsTest;

// Runs the tutorial on the real game screen layout to check when its overlay starts the game and
// what the back key opens. Each test calls OpenTutorial first, because it fills the view and
// overlay pointers that the later steps dereference. Time moves only when frames are stepped, and
// key presses and clicks are scheduled for the next frame, so frames must run before a result is
// read. Open dialogs are looked up in the UI manager's modal list and answered through clicks on
// their buttons.
class TutorialGameViewTest : public BoardWidgetsTest {
 protected:
  // The game screen from its layout, then the tutorial scene up to its init done.
  void OpenTutorial() {
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/GameScreen");
    ASSERT_NE(layout, nullptr);
    view = layout->Instantiate(World(), &canvas->Object()).GetComponent<GameView>();
    ASSERT_NE(view, nullptr);
    BuildScene(&TutorialInfoAsset());
    overlay = view->TutorialComponent.Get();
    ASSERT_NE(overlay, nullptr) << "the screen's layout includes the overlay";
  }
  // The added 0.5 makes the cast round to the nearest frame at 60 per second: 5.5 seconds give 330
  // frames.
  void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  void PressBack() {
    Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
    Step(2);
  }
  // The newest open question.
  SimpleQuestionDialog* Question() {
    // Each visible match replaces the one before, so the last in the modal list wins; null means
    // that no question is open.
    SimpleQuestionDialog* last = nullptr;
    for (const auto& modal : UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<SimpleQuestionDialog*>(modal.Get()); found && found->IsVisible()) last = found;
    }
    return last;
  }
  void Answer(SimpleQuestionDialog& dialog, bool positive) {
    platform::Button* button = positive ? dialog.PositiveButton.Get() : dialog.NegativeButton.Get();
    ASSERT_NE(button, nullptr);
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(button->Object()));
    Step(2);
  }

  GameView* view = nullptr;
  TutorialComponent* overlay = nullptr;
};

TEST_F(TutorialGameViewTest, TheOverlayStartsTheGameAfterItsIntroduction) {
  OpenTutorial();
  EXPECT_EQ(overlay->GameMode.Get(), &Mode()) << "the screen hands the tutorial to its overlay";
  EXPECT_FALSE(view->BackButton->Object().ActiveInHierarchy());
  EXPECT_FALSE(view->PauseButton->Object().ActiveInHierarchy());
  Seconds(5.5);
  EXPECT_FALSE(controller->GameStarted) << "the introduction is still talking";
  EXPECT_TRUE(overlay->SequenceRunning());
  Seconds(1.0);
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_FALSE(overlay->SequenceRunning());
  EXPECT_FALSE(view->ShowSpeedBonusLabel) << "no speed labels before the last lesson";
  ASSERT_TRUE(RunUntilLevelStarted());
}

TEST_F(TutorialGameViewTest, TheBackKeyAsksTheBackQuestionUntilTheGameStartsAndThenRunsTheSkip) {
  OpenTutorial();
  Seconds(2.0);
  PressBack();
  SimpleQuestionDialog* back = Question();
  ASSERT_NE(back, nullptr) << "before the start the back key asks whether to leave";
  EXPECT_EQ(overlay->SkipDialog(), nullptr);
  Answer(*back, false);
  ASSERT_EQ(Question(), nullptr);

  // With the 2 seconds before the question this makes at least 7, past the start that the first
  // test finds between 5.5 and 6.5.
  Seconds(5.0);
  ASSERT_TRUE(controller->GameStarted);
  PressBack();
  SimpleQuestionDialog* skip = overlay->SkipDialog();
  ASSERT_NE(skip, nullptr) << "during play the back key runs the overlay's skip";
  EXPECT_EQ(Question(), skip);
  EXPECT_EQ(skip->Title->Text(), Shown("TutorialSkip.Text"));
  Answer(*skip, false);
  EXPECT_FALSE(TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  EXPECT_FALSE(controller->GamePaused);
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
