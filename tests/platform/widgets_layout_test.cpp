// Interface rectangles: anchors, pivots, offsets, local scales and the canvas scale; layout
// groups, size fitters and preferred sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "support/EngineFixture.h"

namespace {

using platform::Axis;
using platform::Rect;
using platform::RectTransform;
using platform::SceneObject;

// Expected values are written by hand with up to four decimals, such as 120.6667, so the tolerance
// has to cover that rounding as well as float error at coordinates in the thousands.
constexpr float kRectLayoutEps = 1e-3f;

// Compares the four edges with non-fatal checks, so one failing case reports how far off each edge
// is and a table loop still runs its remaining cases.
void RectLayoutExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, kRectLayoutEps) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, kRectLayoutEps) << what;
  EXPECT_NEAR(actual.max.x, expected.max.x, kRectLayoutEps) << what;
  EXPECT_NEAR(actual.max.y, expected.max.y, kRectLayoutEps) << what;
}

void RectLayoutExpectVec(const glm::vec2& actual, const glm::vec2& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kRectLayoutEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kRectLayoutEps) << what;
}

// Fixture with one root canvas on a 1280 x 720 screen. It has no CanvasScaler, so a canvas unit is
// a pixel until a test adds one. Coordinates start at the lower-left corner with y pointing up, so
// the top of a rectangle is its max.y.
class RectLayoutTest : public testsupport::EngineTest {
 protected:
  RectLayoutTest() {
    Engine().Input().SetScreenSize({1280, 720});
    canvasObject = &World().CreateObject("Canvas");
    // Called for its effect: the object needs a RectTransform before rectangles can be parented to
    // it, and RectOf reads that component without checking for null.
    RectTransform::Of(*canvasObject);
    canvas = &canvasObject->AddComponent<platform::Canvas>();
  }

  // A rectangle anchored at its parent's lower-left corner, pivot there too.
  RectTransform& Box(SceneObject& parent, const glm::vec2& position, const glm::vec2& size, const std::string& name = "Box") {
    RectTransform& rect = RectTransform::Of(World().CreateObject(name, &parent));
    // With both anchors on one point, sizeDelta is the size itself, and with the pivot at zero,
    // anchoredPosition is the lower-left corner. Position {100, 100} with size {300, 200}
    // therefore covers {100, 100} to {400, 300} in an unscaled canvas.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }
  // A child a layout group places, with preferred (and optionally min and flexible) sizes.
  SceneObject& Item(SceneObject& group, const glm::vec2& preferred, const glm::vec2& min = glm::vec2(-1.0f),
                    const glm::vec2& flexible = glm::vec2(-1.0f)) {
    SceneObject& item = World().CreateObject("Item", &group);
    RectTransform::Of(item);
    auto& element = item.AddComponent<platform::LayoutElement>();
    // A negative component means "not specified", separately for width and height. The defaults of
    // -1 for min and flexible leave those sizes to whatever the layout falls back on, which is
    // zero for a bare item.
    element.preferredSize = preferred;
    element.minSize = min;
    element.flexibleSize = flexible;
    return item;
  }
  // Returns a copy, so a result kept from before a layout pass can be compared with the rectangle
  // after it. The object must already have a RectTransform.
  static Rect RectOf(const SceneObject& object) { return object.GetComponent<RectTransform>()->CanvasRect(); }

  // Neither pointer owns anything: the object was created through World() and the canvas is a
  // component on it.
  SceneObject* canvasObject = nullptr;
  platform::Canvas* canvas = nullptr;
};

// Each row checks one rule. The size is the anchor span plus sizeDelta. The pivot point is the
// anchor span's point at the pivot fraction, moved by the position, and the rectangle extends from
// there by pivot * size to its low side.
TEST_F(RectLayoutTest, AnchorsPivotsAndSizeDeltaPlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  // The bottom strip, traced: the anchors span 1280 x 0, so the size is 1280 - 100 = 1180 by 0 +
  // 40 = 40. The pivot point is at x = 640, y = 5, and half the width to its left gives x = 50,
  // hence {50, 5} to {1230, 45}.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {{600, 355}, {700, 405}}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}},
      {"stretched, shrunk towards a low pivot", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -40}, {{0, 0}, {1260, 680}}},
      {"stretched, shrunk towards a high pivot", {0, 0}, {1, 1}, {1, 1}, {0, 0}, {-20, -40}, {{20, 40}, {1280, 720}}},
      {"upper-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {{1170, 660}, {1270, 710}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-100, 40}, {{50, 5}, {1230, 45}}},
      {"middle half of the width", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 100}, {{320, 310}, {960, 410}}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = RectTransform::Of(World().CreateObject(c.name, canvasObject));
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.sizeDelta;
    RectLayoutExpectRect(rect.CanvasRect(), c.expected, c.name);
    RectLayoutExpectRect(rect.ScreenRect(), c.expected, c.name);  // scale factor 1
    RectLayoutExpectVec(rect.Size(), c.expected.Size(), c.name);
    // Local space has its origin at the pivot, so the centred 100 x 50 case starts at {-50, -25},
    // wherever the rectangle sits in its parent.
    RectLayoutExpectVec(rect.LocalRect().min, -c.expected.Size() * c.pivot, c.name);
    // The offsets are the corners' distances from the anchor corners.
    const glm::vec2 canvasSize(1280, 720);
    // For the middle-half case the lower anchor corner is {320, 360} and the rectangle starts at
    // {320, 310}, so offsetMin is {0, -50}. Its offsetMax is {0, 50} in the same way.
    RectLayoutExpectVec(rect.OffsetMin(), c.expected.min - c.anchorMin * canvasSize, c.name);
    RectLayoutExpectVec(rect.OffsetMax(), c.expected.max - c.anchorMax * canvasSize, c.name);
  }
}

TEST_F(RectLayoutTest, SettingAnOffsetMovesOnlyThatCorner) {
  RectTransform& stretched = RectTransform::Of(World().CreateObject("Stretched", canvasObject));
  stretched.Stretch();
  // An off-centre pivot exposes a wrong weighting. Moving one corner changes both sizeDelta and
  // anchoredPosition: offsetMin {10, 20} makes sizeDelta {-10, -20}, and the position has to
  // become {10 * 0.7, 20 * 0.3} = {7, 6} for the other corner to stay.
  stretched.pivot = {0.3f, 0.7f};
  stretched.SetOffsetMin({10, 20});
  RectLayoutExpectRect(stretched.CanvasRect(), {{10, 20}, {1280, 720}}, "after the lower-left offset");
  stretched.SetOffsetMax({-30, -40});
  RectLayoutExpectRect(stretched.CanvasRect(), {{10, 20}, {1250, 680}}, "after the upper-right offset");
  RectLayoutExpectVec(stretched.OffsetMin(), {10, 20}, "offsetMin reads back");
  RectLayoutExpectVec(stretched.OffsetMax(), {-30, -40}, "offsetMax reads back");

  RectTransform& point = RectTransform::Of(World().CreateObject("Point", canvasObject));
  // Anchors and pivot are left at their defaults. The expected rectangle around {640, 360} depends
  // on those being the centre of the parent.
  point.sizeDelta = {100, 100};
  RectLayoutExpectRect(point.CanvasRect(), {{590, 310}, {690, 410}}, "before");
  // Offsets count from the anchor point {640, 360}, so the corner lands on {580, 290} and the size
  // grows from 100 x 100 to 110 x 120.
  point.SetOffsetMin({-60, -70});
  RectLayoutExpectRect(point.CanvasRect(), {{580, 290}, {690, 410}}, "the upper-right corner stays");
  // A zero offset puts the upper-right corner on the anchor point itself, leaving a size of 60 x
  // 70.
  point.SetOffsetMax({0, 0});
  RectLayoutExpectRect(point.CanvasRect(), {{580, 290}, {640, 360}}, "the lower-left corner stays");
}

TEST_F(RectLayoutTest, SetSizeWithCurrentAnchorsKeepsTheAnchorsAndThePivotPoint) {
  RectTransform& rect = RectTransform::Of(World().CreateObject("Column", canvasObject));
  rect.anchorMin = {0.25f, 0.0f};
  rect.anchorMax = {0.75f, 1.0f};
  rect.pivot = {0.2f, 0.5f};
  rect.anchoredPosition = {30, 0};
  rect.sizeDelta = {0, 0};
  // The pivot point is at x = 320 + 640 * 0.2 + 30 = 478, y = 360.
  rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  rect.SetSizeWithCurrentAnchors(Axis::Vertical, 200);
  // The pivot's share of the new size lies on the low side: 478 - 0.2 * 100 = 458 across and 360 -
  // 0.5 * 200 = 260 up.
  RectLayoutExpectRect(rect.CanvasRect(), {{458, 260}, {558, 460}}, "resized");
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(rect.anchorMax, glm::vec2(0.75f, 1.0f));
  // sizeDelta is relative to the anchor span of 640 x 720, so asking for a size smaller than the
  // span makes it negative.
  RectLayoutExpectVec(rect.sizeDelta, {100 - 640, 200 - 720}, "sizeDelta");
}

// The scales are chosen so that they cancel: 2 on the panel and 0.5 on the inner rectangle give 1
// at the corner. A rectangle that applied just its own scale, or just its parent's, would come out
// at the wrong size.
TEST_F(RectLayoutTest, LocalScalesScaleAboutThePivotAndCompoundDownTheTree) {
  RectTransform& panel = Box(*canvasObject, {100, 100}, {200, 100}, "Panel");
  panel.Object().SetLocalScale({2, 2, 1});
  RectTransform& inner = RectTransform::Of(World().CreateObject("Inner", &panel.Object()));
  inner.Stretch();
  inner.Object().SetLocalScale({0.5f, 0.5f, 1});
  RectTransform& corner = RectTransform::Of(World().CreateObject("Corner", &inner.Object()));
  corner.anchorMin = corner.anchorMax = corner.pivot = glm::vec2(1.0f);
  corner.sizeDelta = {20, 10};

  RectLayoutExpectRect(panel.CanvasRect(), {{100, 100}, {500, 300}}, "panel, doubled from its lower-left pivot");
  // The stretched rectangle is 200 x 100 in the panel's units, with its centre at {300, 200} on
  // the canvas. At the combined scale of 1 it reaches 100 to either side and 50 up and down.
  RectLayoutExpectRect(inner.CanvasRect(), {{200, 150}, {400, 250}}, "inner, halved about its centre");
  RectLayoutExpectVec(inner.Size(), {200, 100}, "the local size is unscaled");
  RectLayoutExpectRect(corner.CanvasRect(), {{380, 240}, {400, 250}}, "corner, at the product of the scales");

  // A canvas scale of 2 doubles the screen rectangles; points map back to local units.
  auto& scaler = canvasObject->AddComponent<platform::CanvasScaler>();
  scaler.scaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
  // At this factor the canvas is 640 x 360 units. The panel is anchored at the lower-left corner,
  // so its canvas rectangle and those below it stay as they were, and the screen rectangles are
  // simply twice as large.
  scaler.scaleFactor = 2.0f;
  RectLayoutExpectRect(corner.ScreenRect(), {{760, 480}, {800, 500}}, "corner on the screen");
  RectLayoutExpectVec(corner.ScreenToLocal({800, 500}), {0, 0}, "the pivot corner");
  // Screen to local undoes the canvas factor first, then the pivot's position, then the combined
  // scale: {760, 480} / 2 = {380, 240}, minus the pivot at {400, 250} is {-20, -10}, divided by 1.
  RectLayoutExpectVec(corner.ScreenToLocal({760, 480}), {-20, -10}, "the opposite corner");
  RectLayoutExpectVec(inner.ScreenToLocal({600, 400}), {0, 0}, "the inner pivot");
  RectLayoutExpectVec(inner.PixelToLocalScale(), {0.5f, 0.5f}, "inner: scale 1 in a canvas of factor 2");
  // Local units per pixel are the inverse of the canvas factor times the combined scale: 1 / (2 *
  // 2) here, against 1 / (2 * 1) for the inner rectangle.
  RectLayoutExpectVec(panel.PixelToLocalScale(), {0.25f, 0.25f}, "panel: scale 2 in a canvas of factor 2");
}

// The factor is 2 to the power of a blend of log2(width / 1920) and log2(height / 1080), where
// match 0 takes the width and 1 the height. The test sets neither the mode nor the reference size,
// so it also fixes those defaults.
TEST_F(RectLayoutTest, TheCanvasScaleBlendsWidthAndHeightLogarithmically) {
  auto& scaler = canvasObject->AddComponent<platform::CanvasScaler>();
  RectTransform& full = RectTransform::Of(World().CreateObject("Full", canvasObject));
  full.Stretch();
  struct Case {
    glm::ivec2 screen;
    float match;
    float factor;
  };
  // In the last row the width ratio is 2 and the height ratio 1. At match 0.25 the blended
  // exponent is 0.75 * 1 + 0.25 * 0, and 2^0.75 = 1.681793, where a plain average would give 1.75.
  // Keep six decimals: the size check divides by the factor, and an error of 1e-5 in 1.154701
  // would move a width of 2217 units by about 0.02.
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},     {{960, 540}, 0.5f, 0.5f},       {{1280, 720}, 0.0f, 2.0f / 3.0f},
      {{1080, 1920}, 0.0f, 0.5625f},  {{1080, 1920}, 1.0f, 1.777778f}, {{1080, 1920}, 0.5f, 1.0f},
      {{2560, 1080}, 0.5f, 1.154701f}, {{3840, 1080}, 0.25f, 1.681793f},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match);
    // No frame is stepped between the cases, so the factor, the canvas size and the child's
    // rectangle must follow a new screen size and match as soon as they are asked for.
    Engine().Input().SetScreenSize(c.screen);
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4f) << what;
    RectLayoutExpectVec(canvas->Size(), glm::vec2(c.screen) / c.factor, what);
    // Whatever the factor, a stretched child covers the screen.
    RectLayoutExpectRect(full.ScreenRect(), {{0, 0}, glm::vec2(c.screen)}, what);
  }
  // A screen with no area keeps canvas units as pixels rather than dividing by zero.
  EXPECT_EQ(scaler.ScaleFor({0, 0}), 1.0f);
  scaler.scaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3.0f;
  // The screen is still 3840 x 1080 and match still 0.25 from the last case, so an exact 3 shows
  // that this mode ignores both.
  EXPECT_EQ(canvas->ScaleFactor(), 3.0f);
}

// ---- layout groups ----

struct RectLayoutSpan {
  float low, high;
};

TEST_F(RectLayoutTest, HorizontalGroupPlacesItsChildrenByPaddingSpacingExpandAndFlexibility) {
  struct Case {
    const char* name;
    // Changes just the settings the case is about, on top of the common ones made in the loop.
    std::function<void(platform::HorizontalLayoutGroup&)> setup;
    glm::vec2 groupSize;
    std::vector<glm::vec2> flexible;  // per child; empty: none
    std::vector<RectLayoutSpan> x, y;  // canvas coordinates of the three children
  };
  // In a 400 x 100 group the padding leaves x from 10 to 380 and y from 15 to 95. Two gaps of 4
  // leave 362 for the children, which prefer 180, so 182 are spare. Expanding gives each child
  // 60.6667 more, flexibility 1 : 3 gives the last two 45.5 and 136.5, and centring puts 91 in
  // front of the row.
  const Case cases[] = {
      {"preferred sizes", [](auto&) {}, {400, 100}, {},
       {{10, 60}, {64, 164}, {168, 198}}, {{65, 95}, {55, 95}, {75, 95}}},
      {"expanded widths", [](auto& g) { g.childForceExpandWidth = true; }, {400, 100}, {},
       {{10, 120.6667f}, {124.6667f, 285.3333f}, {289.3333f, 380}}, {{65, 95}, {55, 95}, {75, 95}}},
      {"flexible widths 1 : 3", [](auto&) {}, {400, 100}, {{0, 0}, {1, 0}, {3, 0}},
       {{10, 60}, {64, 209.5f}, {213.5f, 380}}, {{65, 95}, {55, 95}, {75, 95}}},
      {"expanded heights", [](auto& g) { g.childForceExpandHeight = true; }, {400, 100}, {},
       {{10, 60}, {64, 164}, {168, 198}}, {{15, 95}, {15, 95}, {15, 95}}},
      {"centred", [](auto& g) { g.childAlignment = platform::TextAnchor::MiddleCenter; }, {400, 100}, {},
       {{101, 151}, {155, 255}, {259, 289}}, {{40, 70}, {35, 75}, {45, 65}}},
      // Inner width 120 between the minimum widths' 78 and the preferred ones' 188: each child
      // goes 42/110 of the way from its minimum to its preferred width.
      {"squeezed", [](auto&) {}, {150, 100}, {},
       {{10, 41.4545f}, {45.4545f, 108.3636f}, {112.3636f, 130}}, {{65, 95}, {55, 95}, {75, 95}}},
      {"sizes left to the children", [](auto& g) { g.childControlWidth = g.childControlHeight = false; }, {400, 100}, {},
       {{10, 35}, {39, 64}, {68, 93}}, {{70, 95}, {70, 95}, {70, 95}}},
  };
  const glm::vec2 preferred[] = {{50, 30}, {100, 40}, {30, 20}};
  const glm::vec2 minimum[] = {{20, 10}, {40, 10}, {10, 10}};
  for (const Case& c : cases) {
    RectTransform& rect = Box(*canvasObject, {0, 0}, c.groupSize, c.name);
    auto& group = rect.Object().AddComponent<platform::HorizontalLayoutGroup>();
    group.padding = {10, 20, 5, 15};
    group.spacing = 4;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    // Has to come after the common settings, or they would overwrite what the case switches on,
    // such as childForceExpandWidth.
    c.setup(group);
    std::vector<SceneObject*> items;
    for (size_t i = 0; i < 3; ++i) {
      items.push_back(&Item(rect.Object(), preferred[i], minimum[i], c.flexible.empty() ? glm::vec2(-1.0f) : c.flexible[i]));
      // The size differs from every preferred size, so the last case can tell kept sizes from
      // assigned ones. In the other cases the group replaces it.
      RectTransform::Of(*items.back()).sizeDelta = {25, 25};  // what an uncontrolled child keeps
    }
    // Runs the layout directly, without stepping a frame. The children's rectangles have their
    // final values after this call.
    Engine().Widgets().UpdateLayouts();
    for (size_t i = 0; i < 3; ++i) {
      const Rect placed = RectOf(*items[i]);
      const std::string what = std::string(c.name) + ", child " + std::to_string(i);
      RectLayoutExpectRect(placed, {{c.x[i].low, c.y[i].low}, {c.x[i].high, c.y[i].high}}, what);
    }
    rect.Object().SetActive(false);  // out of the way of the next case
  }
}

TEST_F(RectLayoutTest, GridGroupFillsRowsOfCellsAlignsTheBlockAndReportsItsSize) {
  struct Case {
    const char* name;
    int columns;
    int children;
    platform::TextAnchor alignment;
    glm::vec2 preferred;                 // the group's, padding included
    std::vector<glm::vec2> lowerLefts;   // of each child, canvas coordinates
  };
  // A 400 x 300 group at the origin, padding 10 left, 20 right, 5 top, 15 bottom; cells 50 x 40,
  // 4 apart across and 6 apart down.
  const Case cases[] = {
      {"two columns", 2, 3, platform::TextAnchor::UpperLeft, {134, 106}, {{10, 255}, {64, 255}, {10, 209}}},
      {"fewer children than columns", 3, 2, platform::TextAnchor::UpperLeft, {134, 60}, {{10, 255}, {64, 255}}},
      {"centred block", 2, 4, platform::TextAnchor::MiddleCenter, {134, 106}, {{143, 158}, {197, 158}, {143, 112}, {197, 112}}},
      {"one column", 1, 2, platform::TextAnchor::LowerRight, {80, 106}, {{330, 61}, {330, 15}}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = Box(*canvasObject, {0, 0}, {400, 300}, c.name);
    auto& grid = rect.Object().AddComponent<platform::GridLayoutGroup>();
    grid.padding = {10, 20, 5, 15};
    grid.spacing = 4;
    grid.rowSpacing = 6;
    grid.cellSize = {50, 40};
    grid.columns = c.columns;
    grid.childAlignment = c.alignment;
    std::vector<SceneObject*> items;
    // The items ask for far more than a cell, which shows that cellSize decides and that their
    // preferred sizes do not leak into the grid's own.
    for (int i = 0; i < c.children; ++i) items.push_back(&Item(rect.Object(), {500, 500}));
    Engine().Widgets().UpdateLayouts();
    // Columns count towards the width only when a child fills them: three columns with two
    // children still report 10 + 50 + 4 + 50 + 20 = 134.
    RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), c.preferred, std::string(c.name) + ", preferred size");
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string what = std::string(c.name) + ", child " + std::to_string(i);
      RectLayoutExpectRect(RectOf(*items[i]), {c.lowerLefts[i], c.lowerLefts[i] + glm::vec2(50, 40)}, what);
    }
    rect.Object().SetActive(false);
  }
}

TEST_F(RectLayoutTest, VerticalGroupStacksFromTheTopAndSkipsInactiveAndIgnoredChildren) {
  RectTransform& rect = Box(*canvasObject, {0, 0}, {200, 300});
  auto& group = rect.Object().AddComponent<platform::VerticalLayoutGroup>();
  group.padding = {10, 10, 10, 10};
  group.spacing = 5;
  // Without this the spare height would be shared out and the items would not keep their 40 and
  // 60. The width setting stays at its default, which the expected inner width of 180 relies on.
  group.childForceExpandHeight = false;
  SceneObject& first = Item(rect.Object(), {70, 40});
  SceneObject& hidden = Item(rect.Object(), {50, 50});
  // The hidden item stands between the two that are placed, so counting it would push the second
  // one down by 55, its height and one more gap.
  hidden.SetActive(false);
  SceneObject& loose = Item(rect.Object(), {50, 50});
  loose.GetComponent<platform::LayoutElement>()->ignoreLayout = true;
  // A size unlike the preferred 50 x 50, so that being laid out by mistake would change the
  // rectangle.
  RectTransform::Of(loose).sizeDelta = {33, 33};
  const Rect looseBefore = RectOf(loose);
  SceneObject& second = Item(rect.Object(), {90, 60});

  Engine().Widgets().UpdateLayouts();
  // The column starts at 300 - 10 = 290 and takes 40, down to 250. The gap of 5 puts the top of
  // the second item at 245.
  RectLayoutExpectRect(RectOf(first), {{10, 250}, {190, 290}}, "first, full inner width");
  RectLayoutExpectRect(RectOf(second), {{10, 185}, {190, 245}}, "second, below the spacing");
  RectLayoutExpectRect(RectOf(loose), looseBefore, "the ignored child stays where it was");
  EXPECT_EQ(group.LaidOutChildren(), (std::vector<SceneObject*>{&first, &second}));
  // The group's own preferred size: padding, spacing, the column's sum and the widest child.
  RectLayoutExpectVec(group.PreferredSize(), {110, 125}, "preferred size");
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {110, 125}, "PreferredSizeOf the group");
  // The items set no minimum and count as zero, which leaves the padding of 20 both ways plus the
  // one gap of 5 in the height.
  RectLayoutExpectVec(platform::MinSizeOf(rect.Object()), {20, 25}, "MinSizeOf the group");
}

TEST_F(RectLayoutTest, SizesComeFromTheElementFirstThenTheRectangle) {
  RectTransform& rect = Box(*canvasObject, {0, 0}, {80, 30});
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {80, 30}, "nothing else: the current size");
  RectLayoutExpectVec(platform::MinSizeOf(rect.Object()), {0, 0}, "no minimum");
  RectLayoutExpectVec(platform::FlexibleSizeOf(rect.Object()), {0, 0}, "not flexible");
  auto& element = rect.Object().AddComponent<platform::LayoutElement>();
  // The negative width is passed over and the rectangle's 80 is used, while the height comes from
  // the element: the fallback works per axis.
  element.preferredSize = {-1, 44};
  element.flexibleSize = {2, -1};
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {80, 44}, "the element's height, the rectangle's width");
  RectLayoutExpectVec(platform::FlexibleSizeOf(rect.Object()), {2, 0}, "the element's flexible width");
  // This also prepares the image checks below: an enabled element would still supply its height of
  // 44 ahead of the sprite.
  element.SetEnabled(false);
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {80, 30}, "a disabled element counts for nothing");

  // An image prefers its sprite's size; a plain colour has none and keeps its rectangle's.
  auto& image = rect.Object().AddComponent<platform::Image>();
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {80, 30}, "a plain-colour image");
  image.sprite.texture = std::make_shared<platform::Texture>("ui", 64, 32);
  image.pixelsPerUnit = 2.0f;
  // 64 x 32 texels at 2 per unit give 32 x 16, which now replaces the rectangle's own 80 x 30.
  RectLayoutExpectVec(platform::PreferredSizeOf(rect.Object()), {32, 16}, "the sprite's size in canvas units");
}

// Sizes have to be gathered from the leaves up, since the content's height depends on the row's
// and the row's on its cells. Rectangles are then set from the top down, because a child is placed
// inside its parent's final size.
TEST_F(RectLayoutTest, SizeFitterGrowsNestedContentAndEveryLevelIsPlacedInOnePass) {
  // A scroll list's content: a column anchored at the top of its viewport, growing downwards,
  // holding a row of two cells and a plain item.
  RectTransform& viewport = Box(*canvasObject, {100, 100}, {300, 200}, "Viewport");
  RectTransform& content = RectTransform::Of(World().CreateObject("Content", &viewport.Object()));
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  // The starting height of 10 is far too small on purpose, so the fitter has to replace it. The
  // width stays tied to the viewport through the anchors.
  content.sizeDelta = {0, 10};
  auto& column = content.Object().AddComponent<platform::VerticalLayoutGroup>();
  column.padding = {0, 0, 10, 10};
  column.spacing = 10;
  column.childForceExpandHeight = false;
  auto& fitter = content.Object().AddComponent<platform::ContentSizeFitter>();
  fitter.verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;

  SceneObject& row = World().CreateObject("Row", &content.Object());
  RectTransform::Of(row);
  auto& cells = row.AddComponent<platform::HorizontalLayoutGroup>();
  cells.padding = {5, 5, 5, 5};
  cells.childForceExpandHeight = true;
  SceneObject& left = Item(row, {40, 50});
  SceneObject& right = Item(row, {40, 30});
  SceneObject& item = Item(content.Object(), {10, 100});

  Step();  // the frame lays the canvases out
  // Row: 5 + 50 + 5 = 60 high; content: 10 + 60 + 10 + 100 + 10 = 190.
  RectLayoutExpectRect(RectOf(content.Object()), {{100, 110}, {400, 300}}, "content, grown down from the top");
  RectLayoutExpectRect(RectOf(row), {{100, 230}, {400, 290}}, "row, full width");
  // The row's inner width is 300 - 10 = 290. The cells prefer 80 together, and the spare 210 is
  // split in two, making each 40 + 105 = 145 wide. This relies on the row's default spacing and
  // width expansion.
  RectLayoutExpectRect(RectOf(left), {{105, 235}, {250, 285}}, "left cell, sharing the free width equally");
  RectLayoutExpectRect(RectOf(right), {{250, 235}, {395, 285}}, "right cell, expanded height");
  RectLayoutExpectRect(RectOf(item), {{100, 120}, {400, 220}}, "item below the row");

  // Fitted to the minimum width: the row's padding is the widest minimum.
  fitter.horizontalFit = platform::ContentSizeFitter::FitMode::MinSize;
  Engine().Widgets().UpdateLayouts();
  // The cells and the item have no minimum width, so 5 + 5 from the row's padding is the widest.
  // The column has no side padding and passes its full width on to the row.
  EXPECT_NEAR(content.Size().x, 10.0f, kRectLayoutEps);
  EXPECT_NEAR(RectTransform::Of(row).Size().x, 10.0f, kRectLayoutEps);
}

TEST_F(RectLayoutTest, AFitterAtLeastItsParentSpansAShortContentAcrossTheViewportAndCentresIt) {
  // A sideways scroll's content anchored at its viewport's left edge, a centring row inside.
  struct Case {
    const char* name;
    bool atLeastParent;
    float item;          // the one item's width
    float contentWidth;  // expected
    float itemLeft;      // expected, in canvas units
  };
  // The fitted width is the larger of the preferred one and, if asked for, the viewport's 300. The
  // short item prefers 10 + 40 + 10 = 60; stretched to 300, the inner 280 leaves 240 spare, so the
  // item starts at 100 + 10 + 120 = 230. The long one prefers 420 and already exceeds the
  // viewport.
  const Case cases[] = {
      {"short, plain fit: as wide as the item", false, 40, 60, 110},
      {"short, at least the viewport: the item centred", true, 40, 300, 230},
      {"long: its preferred width either way", true, 400, 420, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& viewport = Box(*canvasObject, {100, 100}, {300, 200}, "Viewport");
    RectTransform& content = RectTransform::Of(World().CreateObject("Content", &viewport.Object()));
    content.anchorMin = {0, 0};
    content.anchorMax = {0, 1};
    // A pivot on the left edge keeps that edge at x = 100 whatever width the fitter chooses, which
    // the expected item positions count on.
    content.pivot = {0, 0.5f};
    auto& row = content.Object().AddComponent<platform::HorizontalLayoutGroup>();
    row.padding = {10, 10, 0, 0};
    row.childAlignment = platform::TextAnchor::UpperCenter;
    // An expanded item would fill the inner width from its left edge and leave nothing to centre.
    row.childForceExpandWidth = false;
    auto& fitter = content.Object().AddComponent<platform::ContentSizeFitter>();
    fitter.horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    fitter.atLeastParent = c.atLeastParent;
    SceneObject& item = Item(content.Object(), {c.item, 50});
    Engine().Widgets().UpdateLayouts();
    EXPECT_NEAR(content.Size().x, c.contentWidth, kRectLayoutEps);
    EXPECT_NEAR(RectOf(item).min.x, c.itemLeft, kRectLayoutEps);
    viewport.Object().SetActive(false);  // out of the way of the next case
  }
}

TEST_F(RectLayoutTest, WrappedTextInAFittedColumnTakesTheHeightItNeedsAtTheColumnsWidth) {
  if (!platform::Font::Available()) GTEST_SKIP() << "this build has no font support";
  std::filesystem::create_directories(ContentDir() / "fonts");
  // Needs the system's DejaVu font at this path and no such file yet in the content directory:
  // this form of copy_file throws if the source is missing or the target exists.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ContentDir() / "fonts" / "DejaVuSans.ttf");

  RectTransform& column = Box(*canvasObject, {0, 0}, {200, 10});
  column.Object().AddComponent<platform::VerticalLayoutGroup>().childForceExpandHeight = false;
  column.Object().AddComponent<platform::ContentSizeFitter>().verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  SceneObject& label = World().CreateObject("Label", &column.Object());
  auto& text = label.AddComponent<platform::TextWidget>();
  text.fontSize = 20;
  text.SetText("a sentence long enough to wrap over a few lines of a narrow column");
  // Without a width the text is measured unwrapped, which gives the height of a single line.
  const float oneLine = text.PreferredSize().y;
  // A precondition for the rest: a text that fitted into 200 units would not wrap, and the checks
  // below would say nothing about wrapping.
  ASSERT_GT(text.PreferredSize().x, 200.0f);

  // The order inside the pass matters: the label must have its width of 200 before its height can
  // be asked for, and the column is fitted to that height.
  Engine().Widgets().UpdateLayouts();
  const glm::vec2 size = RectTransform::Of(label).Size();
  EXPECT_NEAR(size.x, 200.0f, kRectLayoutEps);
  EXPECT_GT(size.y, 2.0f * oneLine);
  EXPECT_NEAR(size.y, text.PreferredSize(200.0f).y, kRectLayoutEps);
  // One child and no padding, so the fitted column is exactly as high as the label, in place of
  // the 10 it started with.
  EXPECT_NEAR(column.Size().y, size.y, kRectLayoutEps);
}

}  // namespace
