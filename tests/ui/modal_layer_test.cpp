// The blocking layer of dialogs: a half-transparent black "overlap" over the whole canvas that
// catches every touch outside the dialog, unless the dialog was made without it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "ui/NotificationDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

class ModalLayerTest : public viewstest::ViewsTest {
 protected:
  ModalLayerTest() {
    // A button of the screen beneath, in the lower-left corner, away from any dialog.
    platform::SceneObject& object = World().CreateObject("Beneath", &canvas->Object());
    auto& rect = platform::RectTransform::Of(object);
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {40.0f, 40.0f};
    rect.sizeDelta = {240.0f, 120.0f};
    object.AddComponent<platform::Image>();
    beneath = &object.AddComponent<platform::Button>();
    beneath->onClick.Subscribe([this] { ++beneathClicks; });
  }

  platform::Button* beneath = nullptr;
  int beneathClicks = 0;
};

TEST_F(ModalLayerTest, TheLayerCoversTheCanvasAboveWhatWasThereAndHoldsTheDialog) {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->OverlapObject(), nullptr) << "the layer comes with the first frame";
  Step();

  platform::SceneObject* overlap = dialog->OverlapObject();
  ASSERT_NE(overlap, nullptr);
  EXPECT_EQ(overlap->Name(), "overlap");
  EXPECT_EQ(overlap->Parent(), &canvas->Object());
  EXPECT_GT(overlap->SiblingIndex(), beneath->Object().SiblingIndex());
  EXPECT_EQ(dialog->Object().Parent(), overlap);
  auto* image = overlap->GetComponent<platform::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color, platform::Color(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_TRUE(image->raycastTarget);
  EXPECT_EQ(platform::RectTransform::Of(*overlap).ScreenRect(), (platform::Rect{{0.0f, 0.0f}, {1920.0f, 1080.0f}}));

  // Dismissed with a delay: the layer is hidden at once and goes with the dialog.
  platform::ObjectHandle layer(overlap);
  platform::Handle<SimpleQuestionDialog> handle(dialog);
  dialog->Dismiss(0.25f);
  EXPECT_FALSE(overlap->ActiveSelf());
  Step(10);
  EXPECT_TRUE(layer && handle);
  Step(10);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(layer);
}

TEST_F(ModalLayerTest, TouchesOutsideTheDialogReachTheScreenOnlyWithoutTheLayer) {
  struct Case {
    bool inFront;
    int beneathClicks;
  };
  for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
    beneathClicks = 0;
    NotificationDialog* dialog = NotificationDialog::Create();
    ASSERT_NE(dialog, nullptr);
    dialog->InFront = c.inFront;
    dialog->Init("Title", "Text", "OK");
    Step();
    EXPECT_EQ(dialog->OverlapObject() != nullptr, c.inFront);
    EXPECT_EQ(canvas->Object().FindDescendant("overlap") != nullptr, c.inFront);

    Click(beneath->Object());
    EXPECT_EQ(beneathClicks, c.beneathClicks) << "in front " << c.inFront;
    // The dialog itself still answers its button.
    ASSERT_TRUE(dialog->Button);
    Click(dialog->Button->Object());
    EXPECT_TRUE(UIManager::Instance().ModalViews().empty()) << "in front " << c.inFront;
  }
}

// A dialog whose back key counts, taken at its first frame as the game's dialogs take it.
class ModalBackKeyDialog : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "ModalBackKeyDialog";
  void OnStart() override {
    BaseModalView::OnStart();
    TakeBackKey([this] { answers.push_back("first"); });
  }
  void TakeAgain() { TakeBackKey([this] { answers.push_back("again"); }); }
  std::vector<std::string> answers;
};

TEST_F(ModalLayerTest, TheBackKeyAnswersTheDialogUntilItIsDismissedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(ModalBackKeyDialog&)> close;
  };
  const Case cases[] = {
      {"dismissed", [](ModalBackKeyDialog& d) { d.Dismiss(0.0f); }},
      // Still there for a second, but no longer answering.
      {"dismissed with a delay", [](ModalBackKeyDialog& d) { d.Dismiss(1.0f); }},
      {"destroyed without a dismiss", [](ModalBackKeyDialog& d) { d.Object().Graph().Destroy(d.Object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int screenBack = 0;
    const platform::EventToken screen = input->OnEscCliced.Subscribe([&] { ++screenBack; });
    auto& dialog = World().CreateObject("Dialog", &canvas->Object()).AddComponent<ModalBackKeyDialog>();
    platform::Handle<ModalBackKeyDialog> handle(&dialog);
    Step();

    PressBack();
    EXPECT_EQ(dialog.answers, std::vector<std::string>{"first"});
    EXPECT_EQ(screenBack, 0);

    // Taking it again replaces the action: one press, one answer.
    dialog.TakeAgain();
    PressBack();
    EXPECT_EQ(dialog.answers, (std::vector<std::string>{"first", "again"}));
    EXPECT_EQ(screenBack, 0);

    c.close(dialog);
    PressBack();
    EXPECT_EQ(screenBack, 1) << "the screen beneath answers again";
    if (ModalBackKeyDialog* still = handle.Get()) {
      EXPECT_EQ(still->answers.size(), 2u);
    }
    Step(90);
    EXPECT_FALSE(handle);
    input->OnEscCliced.Unsubscribe(screen);
    EXPECT_TRUE(input->OnEscCliced.Empty());
  }
}

TEST_F(ModalLayerTest, TwoDialogsStackTheirLayers) {
  SimpleQuestionDialog* first = SimpleQuestionDialog::Create();
  Step();
  SimpleQuestionDialog* second = SimpleQuestionDialog::Create();
  Step();
  ASSERT_TRUE(first && second && first->OverlapObject() && second->OverlapObject());
  // Both layers are children of the canvas, the newer one above the older dialog.
  EXPECT_EQ(second->OverlapObject()->Parent(), &canvas->Object());
  EXPECT_GT(second->OverlapObject()->SiblingIndex(), first->OverlapObject()->SiblingIndex());
  // A touch on the older dialog's button is caught by the newer layer.
  int firstAnswers = 0;
  first->OnPositiveClickAction.Subscribe([&] { ++firstAnswers; });
  Click(first->PositiveButton->Object());
  EXPECT_EQ(firstAnswers, 0);
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
