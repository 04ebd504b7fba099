// The view manager: registration from creation to destruction, lookups, closing every dialog,
// and the root canvas; and the dismissal of views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/BaseModalView.h"
#include "ui/NotificationDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

// Two separate empty types, so that a lookup by type can tell one screen from another.
struct MenuView : BaseView {};
struct ShopView : BaseView {};

// Stands in for the settings dialog: the manager closes it through its own close operation.
struct SettingsStandIn : BaseModalView {
  // Borrowed from the test, which must set it before the manager closes this view:
  // CloseFromManager uses it without a check.
  std::vector<std::string>* log = nullptr;
  // The entry in the log proves that the manager took this route and did not simply dismiss the
  // view. The view still has to dismiss itself, or it would stay listed.
  void CloseFromManager() override {
    log->push_back("settings closed");
    Dismiss(0.0f);
  }
};

class ViewManagerTest : public viewstest::ViewsTest {
 protected:
  // T must be a component type. The view hangs under the root canvas, and the returned reference
  // is good only until its object is destroyed.
  template <typename T>
  T& MakeView(const std::string& name) {
    return World().CreateObject(name, &canvas->Object()).AddComponent<T>();
  }
  UIManager& Manager() { return UIManager::Instance(); }
};

TEST_F(ViewManagerTest, ViewsAreRegisteredInTheirOwnListWhileTheyExist) {
  auto& menu = MakeView<MenuView>("Menu");
  auto& modal = MakeView<BaseModalView>("Modal");
  auto& shop = MakeView<ShopView>("Shop");
  SimpleQuestionDialog* question = SimpleQuestionDialog::Create();
  ASSERT_NE(question, nullptr);

  // Screens and dialogs were created alternately, so each list must pick out its own kind and keep
  // the order of creation: menu then shop, modal then question.
  ASSERT_EQ(Manager().Views().size(), 2u);
  EXPECT_EQ(Manager().Views()[0].Get(), &menu);
  EXPECT_EQ(Manager().Views()[1].Get(), &shop);
  ASSERT_EQ(Manager().ModalViews().size(), 2u);
  EXPECT_EQ(Manager().ModalViews()[0].Get(), &modal);
  EXPECT_EQ(Manager().ModalViews()[1].Get(), question);
  // One query covers both lists, whichever of them holds the view.
  for (const BaseView* view : std::vector<const BaseView*>{&menu, &modal, &shop, question}) {
    EXPECT_TRUE(Manager().IsViewRegistered(*view)) << view->Object().Name();
  }

  // Despite its name, this handle points at the menu, which survives the two destructions below
  // and must be the entry that remains.
  platform::Handle<BaseView> gone(&menu);
  // No frame runs between these calls and the checks, so destroying an object outside a frame
  // takes its view off the list at once.
  World().Destroy(shop.Object());
  World().Destroy(question->Object());
  ASSERT_EQ(Manager().Views().size(), 1u);
  EXPECT_EQ(Manager().Views()[0], gone);
  ASSERT_EQ(Manager().ModalViews().size(), 1u);
  EXPECT_EQ(Manager().ModalViews()[0].Get(), &modal);
}

TEST_F(ViewManagerTest, UnregisteringTwiceChangesNothingTheSecondTime) {
  auto& menu = MakeView<MenuView>("Menu");
  auto& modal = MakeView<BaseModalView>("Modal");
  for (BaseView* view : std::vector<BaseView*>{&menu, &modal}) {
    // The result tells whether an entry was removed: true the first time, false once the view is
    // no longer listed. One screen and one dialog are tried, so both lists are covered.
    EXPECT_TRUE(Manager().UnregisterView(*view)) << view->Object().Name();
    EXPECT_FALSE(Manager().IsViewRegistered(*view));
    EXPECT_FALSE(Manager().UnregisterView(*view)) << view->Object().Name();
  }
  EXPECT_TRUE(Manager().Views().empty());
  EXPECT_TRUE(Manager().ModalViews().empty());
  // Registering again has no duplicate check: twice in, twice out.
  Manager().RegisterView(menu);
  Manager().RegisterView(menu);
  EXPECT_EQ(Manager().Views().size(), 2u);
  // Each call removes a single entry, so the two registrations need two removals before the third
  // call finds nothing.
  EXPECT_TRUE(Manager().UnregisterView(menu));
  EXPECT_TRUE(Manager().UnregisterView(menu));
  EXPECT_FALSE(Manager().UnregisterView(menu));
}

TEST_F(ViewManagerTest, GetViewByTypeFindsTheFirstViewOfTheTypeButNoDialog) {
  auto& shop = MakeView<ShopView>("Shop");
  auto& firstMenu = MakeView<MenuView>("First menu");
  MakeView<MenuView>("Second menu");
  ASSERT_NE(SimpleQuestionDialog::Create(), nullptr);
  EXPECT_EQ(Manager().GetViewByType<MenuView>(), &firstMenu);
  EXPECT_EQ(Manager().GetViewByType<ShopView>(), &shop);
  // Every screen is a BaseView, so the first one registered wins. That is the shop, because it was
  // created before the menus.
  EXPECT_EQ(Manager().GetViewByType<BaseView>(), &shop);
  // The dialog exists and is registered, but the lookup goes through the screens only. Even asking
  // for its exact type gives null.
  EXPECT_EQ(Manager().GetViewByType<SimpleQuestionDialog>(), nullptr);
  EXPECT_EQ(Manager().GetViewByType<BaseModalView>(), nullptr);
}

TEST_F(ViewManagerTest, DismissHidesAtOnceAndDestroysAtTheEndOfTheFrameOrAfterTheDelay) {
  auto& now = MakeView<MenuView>("Now");
  auto& later = MakeView<ShopView>("Later");
  // Handles turn empty when their view is destroyed, so they can be tested after the references
  // above have become invalid.
  platform::Handle<MenuView> nowHandle(now);
  platform::Handle<ShopView> laterHandle(later);
  Step();
  // The dismissals run from an input callback in the next frame, because the delay until the end
  // of the frame can only be seen from inside one.
  Engine().Input().Schedule(Time().FrameCount() + 1, [&](platform::InputService&) {
    nowHandle->Dismiss(0.0f);
    laterHandle->Dismiss(0.5f);
    // Within the frame both are hidden and still registered.
    EXPECT_FALSE(nowHandle->IsVisible());
    EXPECT_FALSE(laterHandle->IsVisible());
    EXPECT_TRUE(Manager().IsViewRegistered(*nowHandle));
    // A second dismissal of a view on its way out does nothing.
    nowHandle->Dismiss(0.0f);
  });
  Step();
  EXPECT_FALSE(nowHandle);
  ASSERT_TRUE(laterHandle);
  EXPECT_TRUE(Manager().IsViewRegistered(*laterHandle));
  // 25 frames are about 0.42 s, still short of the 0.5 s delay. The 6 that follow bring it to
  // about 0.52 s, past the delay.
  Step(25);  // 0.42 s
  EXPECT_TRUE(laterHandle);
  Step(6);
  EXPECT_FALSE(laterHandle);
  EXPECT_TRUE(Manager().Views().empty());
}

TEST_F(ViewManagerTest, CloseAllModalViewsUsesTheSettingsCloseAndRunsNoQuestionHandler) {
  std::vector<std::string> log;
  auto& settings = MakeView<SettingsStandIn>("Settings");
  settings.log = &log;
  SimpleQuestionDialog* question = SimpleQuestionDialog::Create();
  NotificationDialog* notice = NotificationDialog::Create();
  ASSERT_TRUE(question && notice);
  // Both handlers would write to the log, so closing the question as if it had been answered would
  // show up as an extra entry.
  question->OnPositiveClickAction.Subscribe([&] { log.push_back("question yes"); });
  question->OnNegativeClickAction.Subscribe([&] { log.push_back("question no"); });
  auto& menu = MakeView<MenuView>("Menu");
  Step();

  Engine().Input().Schedule(Time().FrameCount() + 1, [&](platform::InputService&) {
    Manager().CloseAllModalViews();
    // Dismissed views stay listed until the end of the frame.
    EXPECT_EQ(Manager().ModalViews().size(), 3u);
  });
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"settings closed"});
  EXPECT_TRUE(Manager().ModalViews().empty());
  EXPECT_TRUE(Manager().IsViewRegistered(menu)) << "screens stay";
  EXPECT_TRUE(menu.IsVisible());
  // The closed question no longer answers the back key.
  EXPECT_TRUE(input->OnEscCliced.Empty());
}

TEST_F(ViewManagerTest, CloseAllModalViewsOutsideAFrameWalksEveryDialog) {
  ASSERT_NE(SimpleQuestionDialog::Create(), nullptr);
  ASSERT_NE(SimpleQuestionDialog::Create(), nullptr);
  ASSERT_NE(NotificationDialog::Create(), nullptr);
  // Outside a frame the dialogs leave the list at once, while the manager is still walking it.
  // With three of them, a walk that skipped the neighbour of a removed entry would leave one
  // behind.
  Manager().CloseAllModalViews();
  EXPECT_TRUE(Manager().ModalViews().empty());
}

TEST_F(ViewManagerTest, TheRootCanvasGivesTheDialogsTheirPlaceAndTheScreensTheirSound) {
  // A nested canvas is not a root.
  platform::SceneObject& nested = World().CreateObject("Nested", &canvas->Object());
  // It sits below the fixture's canvas and is created later, so the manager must tell the two
  // apart by their place in the hierarchy.
  nested.AddComponent<platform::Canvas>();
  EXPECT_EQ(Manager().GetRootCanvas(), canvas);
  EXPECT_EQ(Manager().AudioSource(), canvas->Object().GetComponent<platform::AudioSource>());
  EXPECT_EQ(Manager().GetReferencedResolution(), glm::vec2(1920.0f, 1080.0f));
}

TEST_F(ViewManagerTest, WithoutACanvasDialogsOpenAtTheSceneRoot) {
  World().Destroy(canvas->Object());
  EXPECT_EQ(Manager().GetRootCanvas(), nullptr);
  EXPECT_EQ(Manager().AudioSource(), nullptr);
  // With no canvas to read from, the manager still answers with 1920 by 1080.
  EXPECT_EQ(Manager().GetReferencedResolution(), glm::vec2(1920.0f, 1080.0f));
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Object().Parent(), nullptr);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "The scene has no canvas"));
}

TEST_F(ViewManagerTest, AMissingOrWrongTemplateOpensNoDialog) {
  struct Case {
    const char* holder;
    const char* logged;
  };
  // The three cases are a holder with no entry for the dialog, an entry naming a template that
  // does not exist, and a template that loads but carries a different dialog.
  const std::vector<Case> cases = {
      {R"({"type": "UIReferencesHolder"})", "no usable template for QuestionDialog"},
      {R"({"type": "UIReferencesHolder", "QuestionDialog": "UI/Nothing"})", "no usable template for QuestionDialog"},
      {R"({"type": "UIReferencesHolder", "QuestionDialog": "UI/NotificationDialog"})", "makes no SimpleQuestionDialog"},
  };
  for (const Case& c : cases) {
    Restart();
    WriteContent("UIReferencesHolder.json", c.holder);
    viewstest::CopyDialogContent(ContentDir());
    // Written again after the copy, so that this case's holder is the one in place when the dialog
    // is created.
    WriteContent("UIReferencesHolder.json", c.holder);
    viewstest::RegisterDialogTypes(Engine());
    viewstest::MakeRootCanvas(Engine());
    // Messages from the setup or an earlier case must not satisfy the check below; two of the
    // cases expect the same text.
    log.Clear();
    EXPECT_EQ(SimpleQuestionDialog::Create(), nullptr) << c.holder;
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, c.logged)) << c.holder;
    // A failed creation must leave no half-made dialog registered.
    EXPECT_TRUE(Manager().ModalViews().empty()) << c.holder;
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
