// The game screen's layout parts read from content an author may get wrong: malformed entries
// are logged and skipped, and what is left still works.
#include <gtest/gtest.h>

#include "platform/base/LogCapture.h"
#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"
#include "ui/BoardFrameArea.h"
#include "ui/HudComponentTypes.h"
#include "ui/NarrowScreenPlacement.h"
#include "ui/PanelFit.h"

namespace layout_parts_hostile_test {

using namespace Velonti::Mosaro::UI;

class LayoutPartsHostileTest : public testsupport::EngineTest {};

TEST_F(LayoutPartsHostileTest, MalformedEntriesAreLoggedAndSkipped) {
  platform::RegisterWidgetLayoutBuilder(Engine().Content());
  RegisterHudComponents();
  WriteContent("UI/Hostile.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Screen", "rect": {"stretch": true},
    "components": [
      {"type": "BoardFrameArea", "Top": "BackButton", "Left": [1, null, "Missing", "Left"], "Bottom": {"a": 1}},
      {"type": "NarrowScreenPlacement", "MaxAspect": "wide",
       "Places": {"Left": {"position": [1]}, "Gone": {"position": [5, 5]}, "Odd": 7}},
      {"type": "PanelFit", "TopInset": "a lot", "BottomInset": -1e30}
    ],
    "children": [{"name": "Left", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [100, 100]}}]}})");
  Engine().Input().SetScreenSize({720, 1280});
  platform::log::LogCapture log;
  platform::SceneObject& canvas = World().CreateObject("Canvas");
  platform::RectTransform::Of(canvas);
  canvas.AddComponent<platform::Canvas>();
  canvas.AddComponent<platform::CanvasScaler>();
  const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate("UI/Hostile");
  ASSERT_NE(screen, nullptr);
  platform::SceneObject& root = screen->Instantiate(&canvas);
  Step(3);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Top' of BoardFrameArea should be a list"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Bottom' of BoardFrameArea should be a list"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "the narrow place of 'Left' is malformed"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "the narrow place of 'Odd' should be an object"));
  // What was readable is kept: the two names of the left list, the one good place.
  auto* area = root.GetComponent<BoardFrameArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Left, (std::vector<std::string>{"Missing", "Left"}));
  const platform::Rect free = area->FreeArea({720.0f, 1280.0f});
  EXPECT_GE(free.min.x, 0.0f);
  EXPECT_LE(free.max.x, 1.0f);
  auto* narrow = root.GetComponent<NarrowScreenPlacement>();
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->Places.size(), 1u);
  EXPECT_EQ(narrow->MaxAspect, 1.1f);
  EXPECT_TRUE(narrow->Narrow());
  // An absurd inset leaves the panel at a scale that still draws.
  const float scale = root.LocalScale().x;
  EXPECT_GT(scale, 0.0f);
  EXPECT_LE(scale, 1.0f);
}

}  // namespace layout_parts_hostile_test
