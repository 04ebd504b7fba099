// The notification: with a button it is closed by it; without one (the two-text Init) its body
// reaches down to 30 units above the dialog's bottom and only its owner closes it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets/RectTransform.h"
#include "ui/NotificationDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using NotificationDialogTest = viewstest::ViewsTest;

// The distance from the dialog's bottom edge to the bottom of its body text, in canvas units.
float BodyBottom(const NotificationDialog& dialog) {
  const platform::Rect body = dialog.Text->Rect().CanvasRect();
  const platform::Rect whole = dialog.Transform->CanvasRect();
  return body.min.y - whole.min.y;
}

TEST_F(NotificationDialogTest, TheTwoTextNoticeHasNoButtonAndALongerBody) {
  NotificationDialog* withButton = NotificationDialog::Create();
  NotificationDialog* without = NotificationDialog::Create();
  ASSERT_TRUE(withButton && without && without->Text && without->Button);
  const float left = without->Text->Rect().OffsetMin().x;
  withButton->Init("Saved", "Your game has been saved.", "OK");
  without->Init("Connecting", "Please wait...");
  // The show animation has ended: both are at their full size.
  Step(30);

  EXPECT_EQ(without->Title->Text(), "Connecting");
  EXPECT_EQ(without->Text->Text(), "Please wait...");
  EXPECT_FALSE(without->Button->Object().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(BodyBottom(*without), 30.0f);
  EXPECT_FLOAT_EQ(without->Text->Rect().OffsetMin().x, left);

  EXPECT_EQ(withButton->ButtonText->Text(), "OK");
  EXPECT_TRUE(withButton->Button->Object().ActiveInHierarchy());
  EXPECT_GT(BodyBottom(*withButton), platform::RectTransform::Of(withButton->Button->Object()).CanvasRect().max.y - withButton->Transform->CanvasRect().min.y)
      << "with a button the body stays above it";
}

TEST_F(NotificationDialogTest, TheButtonRunsTheHandlersAndClosesTheNotice) {
  NotificationDialog* dialog = NotificationDialog::Create();
  ASSERT_NE(dialog, nullptr);
  dialog->Init("Saved", "Your game has been saved.", "OK");
  std::vector<bool> visibleInHandler;
  platform::Handle<NotificationDialog> handle(dialog);
  dialog->OnOkClickAction.Subscribe([&] { visibleInHandler.push_back(handle->IsVisible()); });
  Step();
  Click(dialog->Button->Object());
  EXPECT_EQ(visibleInHandler, std::vector<bool>{true});
  EXPECT_FALSE(handle);
}

TEST_F(NotificationDialogTest, TheBackKeyIsNotTheNoticesBusiness) {
  int screenBack = 0;
  input->OnEscCliced.Subscribe([&] { ++screenBack; });
  NotificationDialog* dialog = NotificationDialog::Create();
  ASSERT_NE(dialog, nullptr);
  dialog->Init("Connecting", "Please wait...");
  int answered = 0;
  dialog->OnOkClickAction.Subscribe([&] { ++answered; });
  Step();
  PressBack();
  EXPECT_EQ(screenBack, 1);
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(dialog->IsVisible());
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
