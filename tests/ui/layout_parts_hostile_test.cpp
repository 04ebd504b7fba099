// The game screen's layout parts read from content an author may get wrong: malformed entries
// are logged and skipped, and what is left still works.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/LogCapture.h"
#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"
#include "ui/BoardFrameArea.h"
#include "ui/HudComponentTypes.h"
#include "ui/MenuSections.h"
#include "ui/NarrowScreenPlacement.h"
#include "ui/PanelFit.h"
#include "ui/SelectableGroup.h"

namespace layout_parts_hostile_test {

using namespace Velonti::Mosaro::UI;

// Builds a layout from JSON written by the test itself, through the same template loading that the
// game's content uses.
class LayoutPartsHostileTest : public testsupport::EngineTest {
 protected:
  // The layout at `path` built on a canvas of a window of `screen` pixels (none when it cannot be loaded).
  platform::SceneObject* Build(const char* path, glm::ivec2 screen) {
    // The window size is set before the canvas and the layout exist, so they are built for the
    // shape under test.
    Engine().Input().SetScreenSize(screen);
    platform::SceneObject& canvas = World().CreateObject("Canvas");
    platform::RectTransform::Of(canvas);
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::CanvasScaler>();
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate(path);
    return layout ? &layout->Instantiate(&canvas) : nullptr;
  }
};

TEST_F(LayoutPartsHostileTest, MalformedEntriesAreLoggedAndSkipped) {
  // The builder and the component types are registered before the layout is loaded, because the
  // JSON refers to them by name.
  platform::RegisterWidgetLayoutBuilder(Engine().Content());
  RegisterHudComponents();
  // Each component mixes faults with usable entries: a string where a list belongs, non-strings
  // inside a list, a position with one number, a bare number in place of an object, and texts in
  // place of numbers.
  WriteContent("UI/Hostile.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Screen", "rect": {"stretch": true},
    "components": [
      {"type": "BoardFrameArea", "Top": "BackButton", "Left": [1, null, "Missing", "Left"], "Bottom": {"a": 1}},
      {"type": "NarrowScreenPlacement", "MaxAspect": "wide",
       "Places": {"Left": {"position": [1]}, "Gone": {"position": [5, 5]}, "Odd": 7, "Sized": {"size": [1, "x"]}}},
      {"type": "PanelFit", "TopInset": "a lot", "BottomInset": -1e30}
    ],
    "children": [{"name": "Left", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [100, 100]}}]}})");
  // Capturing starts before the build so that messages logged while the layout is being read are
  // caught too.
  platform::log::LogCapture log;
  platform::SceneObject* built = Build("UI/Hostile", {720, 1280});
  ASSERT_NE(built, nullptr);
  platform::SceneObject& root = *built;
  Step(3);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Top' of BoardFrameArea should be a list"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Bottom' of BoardFrameArea should be a list"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "the narrow place of 'Left' is malformed"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "the narrow place of 'Odd' should be an object"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "the narrow place of 'Sized' is malformed"));
  // What was readable is kept: the two names of the left list, the one good place.
  auto* area = root.GetComponent<BoardFrameArea>();
  ASSERT_NE(area, nullptr);
  // The number and the null are dropped. "Missing" stays because it is a valid string, even though
  // no child has that name, so the free area below is computed with a name that finds nothing.
  EXPECT_EQ(area->Left, (std::vector<std::string>{"Missing", "Left"}));
  const platform::Rect free = area->FreeArea({720.0f, 1280.0f});
  // The free area is given in fractions of the screen, so its sides have to stay between 0 and 1
  // whatever was listed.
  EXPECT_GE(free.min.x, 0.0f);
  EXPECT_LE(free.max.x, 1.0f);
  auto* narrow = root.GetComponent<NarrowScreenPlacement>();
  ASSERT_NE(narrow, nullptr);
  // Only "Gone" has a readable position. It counts although the layout has no such child: entries
  // are judged by their form, not by whether their target exists.
  EXPECT_EQ(narrow->Places.size(), 1u);
  // A text is no number, so the limit keeps its default of 1.1.
  EXPECT_EQ(narrow->MaxAspect, 1.1f);
  // 720 / 1280 is about 0.56, well under that limit.
  EXPECT_TRUE(narrow->Narrow());
  // An absurd inset leaves the panel at a scale that still draws.
  const float scale = root.LocalScale().x;
  EXPECT_GT(scale, 0.0f);
  EXPECT_LE(scale, 1.0f);
}

// Huge insets of both signs and a child of no size must not spoil the scale of either section.
TEST_F(LayoutPartsHostileTest, MenuSectionsWithAbsurdSettingsStillLayOutDrawableSections) {
  platform::RegisterWidgetLayoutBuilder(Engine().Content());
  RegisterScrollableMenuComponents();
  WriteContent("UI/HostilePage.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Page", "rect": {"stretch": true},
    "children": [{"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [100, 0]},
      "components": [{"type": "MenuSections", "Margin": "wide", "Top": 1e30, "Bottom": -1e30, "Snap": 3, "Extra": 1}],
      "children": [{"name": "A", "rect": {"size": [0, 0]}}, {"name": "B", "rect": {"size": [400, 300]}}]}]}})");
  platform::log::LogCapture log;
  platform::SceneObject* built = Build("UI/HostilePage", {1280, 720});
  ASSERT_NE(built, nullptr);
  platform::SceneObject& root = *built;
  Step(3);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Margin"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Snap"));
  auto* sections = root.FindChild("Content")->GetComponent<MenuSections>();
  ASSERT_NE(sections, nullptr);
  // The section of zero size still counts as a section.
  EXPECT_EQ(sections->Count(), 2);
  for (const char* name : {"Content/A", "Content/B"}) {
    const float scale = root.FindChild(name)->LocalScale().x;
    // Finiteness is asked for by name because dividing by A's zero size would give infinity or
    // NaN; the range then also rules out a section that vanishes or is enlarged.
    EXPECT_TRUE(std::isfinite(scale) && scale > 0.0f && scale <= 1.0f) << name << " " << scale;
  }
}

}  // namespace layout_parts_hostile_test
