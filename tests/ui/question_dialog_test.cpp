// The question dialog: built from the game's layout, answered by its buttons and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/Graphic.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

// Each test drives a real dialog through simulated frames, clicks and back-key presses, then reads
// what its handlers left in `answers`. Ask creates and fills the dialog and subscribes both
// handlers; the test then calls Step to give it a frame before Click or PressBack answers it. An
// answered dialog is destroyed, so tests that look at it afterwards hold a platform::Handle, which
// tests false once the object has gone.
class QuestionDialogTest : public viewstest::ViewsTest {
 protected:
  // A question whose handlers write "<name> yes" / "<name> no" to the answers.
  SimpleQuestionDialog& Ask(const std::string& name, bool ignoreEsc = false) {
    SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
    EXPECT_NE(dialog, nullptr);
    // Set before Ask returns, so the flag is already there when the caller's first Step runs the
    // dialog.
    dialog->IgnoreEsc = ignoreEsc;
    dialog->Init(name + " title", name + " text", "Yes", "No");
    // The name is captured by value: the handlers run long after Ask has returned, when its
    // reference parameter may no longer exist.
    dialog->OnPositiveClickAction.Subscribe([this, name] { answers.push_back(name + " yes"); });
    dialog->OnNegativeClickAction.Subscribe([this, name] { answers.push_back(name + " no"); });
    return *dialog;
  }

  std::vector<std::string> answers;
};

TEST_F(QuestionDialogTest, CreateGivesADialogUnderTheCanvasWithItsPartsReady) {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Object().Parent(), &canvas->Object());
  ASSERT_TRUE(dialog->Text && dialog->Title && dialog->PositiveButton && dialog->NegativeButton);
  ASSERT_TRUE(dialog->PositiveButtonText && dialog->NegativeButtonText);
  // The positive button is the left one.
  EXPECT_EQ(dialog->PositiveButton->Object().Name(), "LeftButton");
  EXPECT_EQ(dialog->NegativeButton->Object().Name(), "RightButton");
  EXPECT_LT(viewstest::ScreenCenter(dialog->PositiveButton->Object()).x,
            viewstest::ScreenCenter(dialog->NegativeButton->Object()).x);

  dialog->Init("Restart?", "Your progress in this puzzle will be lost.", "Restart", "Cancel");
  EXPECT_EQ(dialog->Title->Text(), "Restart?");
  EXPECT_EQ(dialog->Text->Text(), "Your progress in this puzzle will be lost.");
  EXPECT_EQ(dialog->PositiveButtonText->Text(), "Restart");
  EXPECT_EQ(dialog->NegativeButtonText->Text(), "Cancel");
  EXPECT_TRUE(UIManager::Instance().IsViewRegistered(*dialog));
}

TEST_F(QuestionDialogTest, EachButtonRunsItsOwnHandlersBeforeTheDialogGoes) {
  struct Case {
    bool positive;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{true, {"q yes"}}, Case{false, {"q no"}}}) {
    answers.clear();
    SimpleQuestionDialog& dialog = Ask("q");
    // Once the click has destroyed the dialog, the plain reference dangles, so the checks after
    // the click go through this handle.
    platform::Handle<SimpleQuestionDialog> handle(dialog);
    bool visibleInHandler = false;
    (c.positive ? dialog.OnPositiveClickAction : dialog.OnNegativeClickAction).Subscribe([&] {
      visibleInHandler = handle->IsVisible();
    });
    Step();
    Click((c.positive ? dialog.PositiveButton : dialog.NegativeButton)->Object());
    EXPECT_EQ(answers, c.expected) << "positive " << c.positive;
    EXPECT_TRUE(visibleInHandler) << "the handlers run before the dismissal";
    EXPECT_FALSE(handle) << "destroyed at the end of the frame of the click";
    EXPECT_TRUE(UIManager::Instance().ModalViews().empty());
  }
}

TEST_F(QuestionDialogTest, TheBackKeyAnswersTheNewestQuestionFirst) {
  platform::Handle<SimpleQuestionDialog> older(Ask("older"));
  // Gives the older question its first frame before the newer one is created, so the order in
  // which the two opened is settled.
  Step();
  platform::Handle<SimpleQuestionDialog> newer(Ask("newer"));
  Step();

  PressBack();
  EXPECT_EQ(answers, std::vector<std::string>{"newer no"});
  EXPECT_FALSE(newer);
  // Stops the test here if the first press closed both questions; the next line would otherwise go
  // through an empty handle.
  ASSERT_TRUE(older);
  EXPECT_TRUE(older->IsVisible());

  PressBack();
  EXPECT_EQ(answers, (std::vector<std::string>{"newer no", "older no"}));
  EXPECT_FALSE(older);
  // Nobody is left to answer.
  EXPECT_TRUE(input->OnEscCliced.Empty());
}

TEST_F(QuestionDialogTest, AQuestionThatIgnoresTheBackKeyLeavesItToTheHandlerBefore) {
  int screenBack = 0;
  // Subscribed before the question exists, in the place of a screen underneath it. The count shows
  // how many presses get past the dialog.
  input->OnEscCliced.Subscribe([&] { ++screenBack; });
  platform::Handle<SimpleQuestionDialog> dialog(Ask("q", true));
  Step();

  PressBack();
  EXPECT_EQ(screenBack, 1);
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(QuestionDialogTest, AButtonAnswerGivesTheBackKeyBack) {
  int screenBack = 0;
  input->OnEscCliced.Subscribe([&] { ++screenBack; });
  SimpleQuestionDialog& dialog = Ask("q");
  Step();
  Click(dialog.PositiveButton->Object());
  ASSERT_EQ(answers, std::vector<std::string>{"q yes"});

  // The dialog has gone with its "yes", so this press must reach the screen's handler once and
  // must not add "q no" to the answers.
  PressBack();
  EXPECT_EQ(screenBack, 1);
  EXPECT_EQ(answers, std::vector<std::string>{"q yes"});
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
