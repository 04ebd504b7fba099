// The how-to-play page, built from its real layout: the impression per block, the glide to the
// block the main menu asked for, the way back to the main menu, and the arrow keys.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/input/Input.h"
#include "platform/sdk/Analytics.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/WidgetEvents.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "ui/ScenesController.h"
#include "ui/ScrollableTutorial.h"
#include "ui/ViewsFixture.h"

namespace {

using Velonti::Mosaro::MainMenuTransitionInfo;
using Velonti::Mosaro::ScenesController;
using Velonti::Mosaro::Analytics::AnalyticsController;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using Velonti::Mosaro::UI::ScrollableTutorial;
using HowToBlock = ScrollableTutorial::TutorialBlock;

// Each block is centred in a page one viewport (1920) wide; the content holds the eight pages:
// block i is in place at the scroll position i / 7.
float TutorialBlockPosition(int block) { return static_cast<float>(block) / 7.0f; }

// Opens the how-to-play page from its layout and checks its scrolling, reported impressions, exits
// and keyboard selection. The block to show travels through the static
// ScrollableTutorial::SelectedBlock, which Open sets before it instantiates the layout. Tests then
// step one frame to start the glide and call FinishGlide before they compare positions. Analytics
// go to a recording service, from which Impressions picks out the reported modes.
class TutorialMenuTest : public viewstest::ViewsTest {
 protected:
  TutorialMenuTest() {
    // The target scene and the selected block are static and outlive a test, so they are reset
    // here and again in the destructor.
    ScenesController::Reset();
    ScrollableTutorial::SelectedBlock = HowToBlock::DashOverview;
    viewstest::WriteTestLocalization(ContentDir(), Engine(), {});
    auto& analytics = World().CreateObject("Analytics").AddComponent<AnalyticsController>();
    recording = std::make_shared<platform::RecordingAnalyticsService>();
    // One recorder serves in all three roles, which is why Impressions has to filter by the kind
    // of event and not by name alone.
    analytics.SetServices(recording, recording, recording);
  }
  ~TutorialMenuTest() override {
    ScenesController::Reset();
    ScrollableTutorial::SelectedBlock = HowToBlock::DashOverview;
    SocialPlatformsManager::ResetInstance();
  }

  // The page from its layout, opened at `block`; its first frame has not run yet.
  ScrollableTutorial& Open(HowToBlock block) {
    ScrollableTutorial::SelectedBlock = block;
    const platform::ObjectTemplate* layout = platform::Resources::Current().LoadTemplate("UI/TutorialMenu");
    if (!layout) throw std::runtime_error("no UI/TutorialMenu layout");
    platform::SceneObject& screen = layout->Instantiate(World(), &canvas->Object());
    auto* page = screen.GetComponent<ScrollableTutorial>();
    if (!page) throw std::runtime_error("the layout has no ScrollableTutorial");
    return *page;
  }
  float Position(const ScrollableTutorial& page) const { return page.MainScroll->HorizontalNormalizedPosition(); }
  // Frames until the glide has ended (at most ten seconds' worth).
  void FinishGlide(const ScrollableTutorial& page) {
    // The frame limit lets a glide that never ends fail a later check instead of hanging the test.
    for (int frame = 0; frame < 600 && page.SmoothScrollRunning(); ++frame) Step();
  }
  void PressKey(platform::Key key) {
    Engine().Input().ScheduleKey(Time().FrameCount() + 1, key);
    Step();
  }
  platform::SceneObject& Child(const ScrollableTutorial& page, const std::string& path) {
    platform::SceneObject* found = page.Object().FindChild(path);
    if (!found) throw std::runtime_error("no child " + path);
    return *found;
  }
  // The "gameMode" of every how-to-play impression the reporting service was given.
  std::vector<std::string> Impressions() const {
    std::vector<std::string> modes;
    for (const auto& event : recording->Events()) {
      if (event.kind != platform::RecordingAnalyticsService::Kind::Reporting || event.name != "How_To_Play_Impression") continue;
      // An impression without the property still adds an entry, so it shows up as a mismatch and
      // does not vanish from the list.
      std::string mode = "(none)";
      for (const auto& [key, value] : event.properties) {
        if (key == "gameMode") mode = value;
      }
      modes.push_back(mode);
    }
    return modes;
  }

  std::shared_ptr<platform::RecordingAnalyticsService> recording;
};

TEST_F(TutorialMenuTest, TheImpressionReportsTheModeAnOverviewDescribesAndTheTutorialOtherwise) {
  // Only values 0, 3 and 6 report a mode of their own. The others fall back to "Tutorial",
  // including 8, which lies past the last of the eight pages (0 to 7).
  const struct {
    int block;
    const char* mode;
  } cases[] = {{0, "Dash"},     {1, "Tutorial"},   {2, "Tutorial"}, {3, "Origin"},   {4, "Tutorial"},
               {5, "Tutorial"}, {6, "Relaxation"}, {7, "Tutorial"}, {8, "Tutorial"}};
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    ScrollableTutorial::SelectedBlock = static_cast<HowToBlock>(c.block);
    // No page is open here: the static call reads the selected block alone, so the whole table
    // runs without building a layout.
    ScrollableTutorial::SendAnalytics();
    expected.push_back(c.mode);
  }
  EXPECT_EQ(Impressions(), expected);
}

TEST_F(TutorialMenuTest, OpeningAtTheCollectionOverviewGlidesThereAndReportsOneImpression) {
  ScrollableTutorial& page = Open(HowToBlock::OriginOverview);
  Step();
  EXPECT_TRUE(page.SmoothScrollRunning());
  // Block 3 sits at 3/7, about 0.429. After one frame the position must lie above 0 but below half
  // of that, about 0.214, which rules out a jump.
  EXPECT_NEAR(page.TargetScrollValue(), TutorialBlockPosition(3), 1e-4);
  // A glide, not a jump.
  EXPECT_GT(Position(page), 0.0f);
  EXPECT_LT(Position(page), TutorialBlockPosition(3) * 0.5f);
  FinishGlide(page);
  EXPECT_FALSE(page.SmoothScrollRunning());
  EXPECT_NEAR(Position(page), TutorialBlockPosition(3), 1e-4);
  // The glide passes blocks 1 and 2 on its way, and these must not add impressions of their own.
  EXPECT_EQ(Impressions(), std::vector<std::string>{"Origin"});
}

TEST_F(TutorialMenuTest, ABlockButtonGlidesToItsBlockEvenWhenThatBlockWasAskedForBefore) {
  ScrollableTutorial& page = Open(HowToBlock::DashOverview);
  Step();
  FinishGlide(page);
  Click(Child(page, "Scroll/Viewport/Content/DashOverview/Nav/Next"));
  EXPECT_EQ(ScrollableTutorial::SelectedBlock, HowToBlock::DashControls);
  FinishGlide(page);
  EXPECT_NEAR(Position(page), TutorialBlockPosition(1), 1e-4);
  // Dragged back to the first block, the same button still brings the second one.
  page.ScrollToPosition(0.0f, false);
  Step();
  // The first click already set SelectedBlock to DashControls, so a button that reacted only to a
  // change of that value would do nothing here.
  Click(Child(page, "Scroll/Viewport/Content/DashOverview/Nav/Next"));
  FinishGlide(page);
  EXPECT_NEAR(Position(page), TutorialBlockPosition(1), 1e-4);
}

TEST_F(TutorialMenuTest, TheBackKeyAndTheBackButtonOpenTheMainMenuAtItsTutorialPanel) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    // Clears the scene requested by the previous pass; without this the check for an empty target
    // below would fail for the button.
    ScenesController::Reset();
    ScrollableTutorial& page = Open(HowToBlock::RelaxationOverview);
    Step();
    EXPECT_FALSE(ScenesController::TargetScene().has_value());
    if (byKey) {
      PressBack();
    } else {
      Click(Child(page, "BackButton"));
    }
    EXPECT_EQ(ScenesController::TargetScene(), std::optional<std::string>(ScenesController::SCENE_MAIN_MENU));
    // The target scene alone does not say which panel to open; that travels in a separate record
    // for the main menu to pick up.
    const auto record = ScenesController::RequestLoadInfo<MainMenuTransitionInfo>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Point, MainMenuTransitionInfo::MenuPoint::TutorialPicker);
    // Removes this pass's page and runs a frame, so that the second pass does not open its page
    // beside the first.
    World().Destroy(page.Object());
    Step();
  }
}

TEST_F(TutorialMenuTest, ArrowKeysWithNothingSelectedReselectTheControlBeforeAndBringItsBlockIntoView) {
  ScrollableTutorial& page = Open(HowToBlock::OriginTips);
  Step();
  FinishGlide(page);
  platform::WidgetSystem& widgets = Engine().Widgets();
  platform::SceneObject& previous = Child(page, "Scroll/Viewport/Content/OriginTips/Nav/Previous");
  platform::SceneObject& next = Child(page, "Scroll/Viewport/Content/OriginTips/Nav/Next");
  // Starting from Previous, the Right key moves the selection to Next, and the page remembers it
  // in CurrentSelected. The second half of the test relies on that memory once the selection is
  // cleared.
  widgets.SetSelected(&previous);
  PressKey(platform::Key::Right);
  ASSERT_EQ(widgets.Selected(), &next);
  EXPECT_EQ(page.CurrentSelected(), &next);

  // The player clicks away and drags back to the start; the control also sits further right in
  // its bar: the glide still shows its whole block.
  widgets.SetSelected(nullptr);
  page.ScrollToPosition(0.0f, false);
  // The shift separates the control's own place from its block's. The glide must still end at the
  // block, 5/7 or about 0.714, and not at a spot centred on the button.
  platform::RectTransform::Of(next).anchoredPosition.x += 200.0f;
  Step();
  PressKey(platform::Key::Left);
  // With nothing selected, Left brings back the remembered control and does not move on to
  // Previous.
  EXPECT_EQ(widgets.Selected(), &next);
  FinishGlide(page);
  EXPECT_NEAR(Position(page), TutorialBlockPosition(5), 1e-4);
}

TEST_F(TutorialMenuTest, TheFirstArrowKeyStartsFromTheBlockShown) {
  ScrollableTutorial& page = Open(HowToBlock::DashTips);
  Step();
  FinishGlide(page);
  // Opening the page selects nothing, so there is no earlier control to return to and the key has
  // to choose one inside the visible block.
  ASSERT_EQ(Engine().Widgets().Selected(), nullptr);
  PressKey(platform::Key::Right);
  ASSERT_NE(Engine().Widgets().Selected(), nullptr);
  EXPECT_TRUE(Engine().Widgets().Selected()->IsChildOf(Child(page, "Scroll/Viewport/Content/DashTips")));
  FinishGlide(page);
  EXPECT_NEAR(Position(page), TutorialBlockPosition(2), 1e-4);
}

TEST_F(TutorialMenuTest, TabGlidesFromBlockToBlock) {
  ScrollableTutorial& page = Open(HowToBlock::DashOverview);
  Step();
  FinishGlide(page);
  // The first Tab enters the block already shown, so the expected positions are 0, 1/7 and 2/7,
  // not 1/7 onwards.
  for (const int block : {0, 1, 2}) {
    PressKey(platform::Key::Tab);
    FinishGlide(page);
    EXPECT_NEAR(Position(page), TutorialBlockPosition(block), 1e-4) << "Tab " << block + 1;
  }
}

}  // namespace
