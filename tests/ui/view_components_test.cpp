// The small building blocks (widgets that start hidden, pressable headers, labels), the dialogs'
// placement, focus and show animation, and the view components as layout types.
#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "ui/BaseInfoLable.h"
#include "ui/DialogHeader.h"
#include "ui/NotificationDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIComponent.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using ViewComponentsTest = viewstest::ViewsTest;

// Each child sets up one case for the test below. "Own" names no text, so its label must use the
// Text on the same object, while "Named" points to the child "Value". "Question" has none of the
// buttons its dialog looks for. "Broken" gives a string where a bool belongs and a number where a
// name belongs.
constexpr const char* kWidgetsLayout = R"({
  "type": "ObjectTemplate", "builder": "WidgetLayout",
  "root": {
    "name": "Hud",
    "children": [
      {"name": "Clock", "components": [{"type": "Text", "text": "01:00"}, {"type": "UIComponent"}]},
      {"name": "Header", "components": [{"type": "Image"}, {"type": "DialogHeader"}]},
      {"name": "Own", "components": [{"type": "Text", "text": "own"}, {"type": "BaseInfoLable"}]},
      {"name": "Named", "components": [{"type": "BaseInfoLable", "TextComponent": "Value"}],
       "children": [{"name": "Value", "components": [{"type": "Text", "text": "named"}]}]},
      {"name": "Question", "components": [{"type": "SimpleQuestionDialog", "IgnoreEsc": true, "InFront": false}]},
      {"name": "Broken", "components": [{"type": "SimpleQuestionDialog", "IgnoreEsc": "yes"},
                                         {"type": "BaseInfoLable", "TextComponent": 3}]}
    ]
  }
})";

TEST_F(ViewComponentsTest, LayoutsNameTheViewComponentsWithTheirSettings) {
  WriteContent("UI/Hud.json", kWidgetsLayout);
  // The template is asked for without the ".json" that the written file carries.
  const platform::ObjectTemplate* hudTemplate = Engine().Content().LoadTemplate("UI/Hud");
  ASSERT_NE(hudTemplate, nullptr);
  platform::SceneObject& hud = hudTemplate->Instantiate(&canvas->Object());

  auto* clock = hud.FindChild("Clock")->GetComponent<UIComponent>();
  ASSERT_NE(clock, nullptr);
  // The transform handle is already set here, before the first frame has run.
  EXPECT_EQ(clock->Transform.Get(), &platform::RectTransform::Of(clock->Object()));
  EXPECT_NE(hud.FindChild("Header")->GetComponent<DialogHeader>(), nullptr);
  auto* question = hud.FindChild("Question")->GetComponent<SimpleQuestionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->IgnoreEsc);
  EXPECT_FALSE(question->InFront);
  // Malformed settings are logged with the layout and left at their defaults.
  auto* broken = hud.FindChild("Broken")->GetComponent<SimpleQuestionDialog>();
  // One bad value must not cost the component: the dialog is still created, and only the setting
  // that could not be read falls back.
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->IgnoreEsc);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'IgnoreEsc' of SimpleQuestionDialog"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'TextComponent' of BaseInfoLable"));
  // A dialog whose layout lacks its parts still opens, saying what is missing.
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Dialog 'Question' has no button at 'ButtonsHolder/LeftButton'"));
  // The button handle stays empty rather than pointing somewhere wrong, so code using a dialog
  // from an incomplete layout has to test it.
  EXPECT_FALSE(question->PositiveButton);

  Step();
  // Widgets start hidden; labels find their text.
  EXPECT_FALSE(clock->Object().ActiveSelf());
  EXPECT_FALSE(clock->Enabled);
  // Enable and Disable move two things together, the object's active state and the component's own
  // flag, so both are checked after each call.
  clock->Enable();
  EXPECT_TRUE(clock->Object().ActiveInHierarchy());
  EXPECT_TRUE(clock->Enabled);
  clock->Disable();
  EXPECT_FALSE(clock->Object().ActiveSelf());
  EXPECT_FALSE(clock->Enabled);
  auto* own = hud.FindChild("Own")->GetComponent<BaseInfoLable>();
  auto* named = hud.FindChild("Named")->GetComponent<BaseInfoLable>();
  ASSERT_TRUE(own && named);
  // The handles are dereferenced below, so an unresolved label has to end the test here.
  ASSERT_TRUE(own->TextComponent);
  ASSERT_TRUE(named->TextComponent);
  EXPECT_EQ(own->TextComponent->Text(), "own");
  EXPECT_EQ(named->TextComponent->Text(), "named");
}

TEST_F(ViewComponentsTest, TheHeaderShowsTheSpriteOfItsState) {
  platform::SceneObject& object = World().CreateObject("Header", &canvas->Object());
  auto& header = object.AddComponent<DialogHeader>();
  auto* image = object.GetComponent<platform::Image>();
  ASSERT_NE(image, nullptr) << "a header without an image gets one";
  // The x of each rectangle serves as a tag: 0 for normal, 1 for highlighted and 2 for pressed.
  // The sprite on the image can then be recognised by one number.
  header.Normal.rectPosition = {0.0f, 0.0f};
  header.Highlighted.rectPosition = {1.0f, 0.0f};
  header.Pressed.rectPosition = {2.0f, 0.0f};
  struct Case {
    void (DialogHeader::*call)(bool);
    bool enable;
    float shown;
  };
  // The cases share one header and run in order. Each switch-on is followed by its switch-off,
  // which must bring back the normal sprite, so Press starts from x = 0 again and not from the
  // highlighted 1.
  for (const Case& c : {Case{&DialogHeader::Highlight, true, 1.0f}, Case{&DialogHeader::Highlight, false, 0.0f},
                        Case{&DialogHeader::Press, true, 2.0f}, Case{&DialogHeader::Press, false, 0.0f}}) {
    (header.*c.call)(c.enable);
    EXPECT_EQ(image->sprite.rectPosition.x, c.shown);
  }
}

TEST_F(ViewComponentsTest, TheFirstInteractableControlOfADialogGetsTheFocus) {
  // With the left button usable the focus goes to PositiveButton; with it switched off the search
  // must pass over it and land on NegativeButton.
  for (bool leftInteractable : {true, false}) {
    SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
    ASSERT_NE(dialog, nullptr);
    dialog->PositiveButton->interactable = leftInteractable;
    Step();
    dialog->SelectFirstSelectable();
    EXPECT_EQ(Engine().Widgets().Selected(),
              &(leftInteractable ? dialog->PositiveButton : dialog->NegativeButton)->Object());
    // The first dialog is cleared away before the next pass creates its own, so the two do not
    // compete for the focus.
    dialog->Dismiss();
    Step();
  }
}

TEST_F(ViewComponentsTest, PlacingADialogKeepsItsAnchors) {
  NotificationDialog* dialog = NotificationDialog::Create();
  ASSERT_NE(dialog, nullptr);
  // The anchors are copied by value before the calls, since reading them through the transform
  // afterwards would compare them with themselves.
  const glm::vec2 anchorMin = dialog->Transform->anchorMin;
  const glm::vec2 anchorMax = dialog->Transform->anchorMax;
  dialog->SetSize({600.0f, 400.0f});
  dialog->SetPosition({100.0f, -50.0f});
  // Size and position are set one after the other, so this also shows that SetPosition leaves the
  // size alone.
  EXPECT_EQ(dialog->Transform->Size(), glm::vec2(600.0f, 400.0f));
  EXPECT_EQ(dialog->Transform->anchoredPosition, glm::vec2(100.0f, -50.0f));
  EXPECT_EQ(dialog->Transform->anchorMin, anchorMin);
  EXPECT_EQ(dialog->Transform->anchorMax, anchorMax);
}

TEST_F(ViewComponentsTest, DialogsScaleAndFadeInUnlessTheirAnimatorIsSwitchedOff) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "animator off");
    SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Animator);
    auto* group = dialog->Object().GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Never drawn at its full size first.
    EXPECT_NEAR(dialog->Object().LocalScale().x, 0.85f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
    if (!animated) {
      // Switching the animator off jumps straight to the end values. No frame runs between the
      // call and the two checks.
      dialog->SetAnimatorEnabled(false);
      EXPECT_FLOAT_EQ(dialog->Object().LocalScale().x, 1.0f);
      EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    }
    Step(6);  // 0.1 s
    // Partway through, the scale must lie strictly between its start of 0.85 and its end of 1. For
    // the alpha only the start is ruled out, so it may already have reached 1 by now.
    if (animated) {
      EXPECT_GT(dialog->Object().LocalScale().x, 0.85f);
      EXPECT_LT(dialog->Object().LocalScale().x, 1.0f);
      EXPECT_GT(group->alpha, 0.0f);
    }
    // Together with the 6 frames above this makes 18, or 0.3 s at 60 frames a second, by which
    // time the animation must have finished. In the pass without the animator the same checks
    // prove that later frames do not restart it.
    Step(12);  // 0.3 s
    EXPECT_FLOAT_EQ(dialog->Object().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(dialog->Object().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    dialog->Dismiss();
    Step();
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
