// The interface as quads: images of every kind, text, the drawing order, batches merging and
// breaking, clipping by masks and the alpha of canvas groups.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetBatcher.h"
#include "support/EngineFixture.h"

namespace {

using platform::Color;
using platform::Image;
using platform::ImageType;
using platform::Rect;
using platform::SceneObject;
using platform::WidgetBatch;
using platform::WidgetDrawList;

// One quad of a draw list, read through its indices (two triangles fanned from its first corner).
struct Quad {
  glm::vec2 p[4];
  glm::vec2 uv[4];
  // Taken from the corner read last: the helpers assume that the four vertices of a quad share one
  // colour.
  Color color{0.0f};

  // The box grows from the first corner, so it needs no extreme starting values. It forgets the
  // order of the corners: a turned or mirrored quad gives the same box.
  Rect Box() const {
    Rect box{p[0], p[0]};
    for (const glm::vec2& corner : p) {
      box.min = glm::min(box.min, corner);
      box.max = glm::max(box.max, corner);
    }
    return box;
  }
  // Like the position box, this hides orientation. A sprite drawn upside down has the same UvBox
  // as an upright one, so the test for flipped sprites compares the corners one by one.
  Rect UvBox() const {
    Rect box{uv[0], uv[0]};
    for (const glm::vec2& corner : uv) {
      box.min = glm::min(box.min, corner);
      box.max = glm::max(box.max, corner);
    }
    return box;
  }
};

std::vector<Quad> QuadsIn(const WidgetDrawList& list, uint32_t firstIndex, uint32_t indexCount) {
  std::vector<Quad> quads;
  // Steps through whole quads of six indices. The bound `i + 6` keeps a leftover of fewer than six
  // from being read.
  for (uint32_t i = firstIndex; i + 6 <= firstIndex + indexCount; i += 6) {
    const uint32_t* at = &list.indices.at(i);
    // The pattern is a, b, c, a, c, d. Indices 8, 9, 10, 8, 10, 11, for example, give the corners
    // 8, 9, 10, 11, the last of them taken from at[5]. Quads split along the other diagonal would
    // fail these two checks.
    EXPECT_EQ(at[3], at[0]);
    EXPECT_EQ(at[4], at[2]);
    Quad quad;
    const uint32_t corners[4] = {at[0], at[1], at[2], at[5]};
    for (int c = 0; c < 4; ++c) {
      const platform::WidgetVertex& vertex = list.vertices.at(corners[c]);
      quad.p[c] = vertex.position;
      quad.uv[c] = vertex.uv;
      quad.color = vertex.color;
    }
    quads.push_back(quad);
  }
  return quads;
}

// at() throws for a batch that doesn't exist, so a missing batch fails the test instead of reading
// past the list.
std::vector<Quad> QuadsOf(const WidgetDrawList& list, size_t batch) {
  return QuadsIn(list, list.batches.at(batch).firstIndex, list.batches.at(batch).indexCount);
}

// Ignores batch borders and returns the quads in index order. As batches follow one another in the
// index list, that is also the drawing order, which the order tests rely on.
std::vector<Quad> AllQuads(const WidgetDrawList& list) {
  return QuadsIn(list, 0, static_cast<uint32_t>(list.indices.size()));
}

::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual.min - expected.min), glm::vec2(tolerance))) &&
      glm::all(glm::lessThanEqual(glm::abs(actual.max - expected.max), glm::vec2(tolerance)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", "
                                       << actual.max.y << ") is not (" << expected.min.x << ", " << expected.min.y << ")-("
                                       << expected.max.x << ", " << expected.max.y << ")";
}

::testing::AssertionResult ColorNear(const Color& actual, const Color& expected) {
  // The tolerance applies to every channel, alpha included, and is far below one 8-bit step, 1/255
  // or about 0.004.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec4(1e-4f)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

// Takes a position and a size, not two corners: R(50, 0, 200, 100) spans x from 50 to 250.
Rect R(float x, float y, float w, float h) { return Rect::FromPositionSize({x, y}, {w, h}); }

class WidgetBatchTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine().Input().SetScreenSize({800, 600});
    canvasObject = &World().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<platform::Canvas>();
  }

  // An object under `parent` (the canvas when none) whose rectangle has its lower-left corner
  // at `position` of the parent's rectangle.
  SceneObject& Place(const std::string& name, const glm::vec2& position, const glm::vec2& size, SceneObject* parent = nullptr) {
    SceneObject& object = World().CreateObject(name, parent ? parent : canvasObject);
    auto& rect = platform::RectTransform::Of(object);
    // With both anchors and the pivot at the lower-left corner, `anchoredPosition` is the plain
    // offset from the parent's lower-left corner and `sizeDelta` is the size itself. Tests can
    // then work out screen places by adding and scaling.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
  }
  Image& MakeImage(const glm::vec2& position, const glm::vec2& size, std::shared_ptr<const platform::Texture> texture = nullptr,
                   SceneObject* parent = nullptr) {
    Image& image = Place("Image", position, size, parent).AddComponent<Image>();
    // A null texture is a valid choice here and makes the image a plain coloured quad.
    image.sprite.texture = std::move(texture);
    return image;
  }
  void SetCanvasScale(float factor) {
    // Every call adds another scaler component, so a test calls this once. Canvas units become
    // screen pixels by this factor.
    auto& scaler = canvasObject->AddComponent<platform::CanvasScaler>();
    scaler.scaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = factor;
  }
  static std::shared_ptr<const platform::Texture> MakeTexture(int width, int height, const std::string& name = "ui") {
    // The texture has a name and a size but is given no pixels. The size is what the texture
    // coordinates are worked out from, and batches are told apart by comparing the pointers.
    return std::make_shared<platform::Texture>(name, width, height);
  }
  static WidgetDrawList Build() {
    WidgetDrawList list;
    // Three stale vertices go in, so a builder that appended without clearing would give 7
    // vertices for a single image where the first test expects 4.
    list.vertices.resize(3);  // what was there before goes
    platform::BuildWidgetDrawList(list);
    return list;
  }

  SceneObject* canvasObject = nullptr;
  platform::Canvas* canvas = nullptr;
};

TEST_F(WidgetBatchTest, SimpleImageCoversItsRectangleWithItsSpritesPartOfTheTexture) {
  const auto texture = MakeTexture(128, 64);
  Image& image = MakeImage({100, 50}, {200, 100}, texture);
  image.sprite.rectPosition = {32, 16};
  image.sprite.rectSize = {64, 32};
  image.color = {1.0f, 0.5f, 0.25f, 1.0f};
  image.tint = {0.5f, 1.0f, 1.0f, 0.5f};

  WidgetDrawList list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].kind, WidgetBatch::Kind::Sprite);
  EXPECT_EQ(list.batches[0].texture, texture);
  EXPECT_FALSE(list.batches[0].clip.has_value());
  EXPECT_EQ(list.vertices.size(), 4u);
  std::vector<Quad> quads = QuadsOf(list, 0);
  ASSERT_EQ(quads.size(), 1u);
  // Corners counter-clockwise from the lower-left one, each with its own texture corner: texture
  // pixels from the bottom-left, as pictures in the scene are cut.
  const glm::vec2 corners[4] = {{100, 50}, {300, 50}, {300, 150}, {100, 150}};
  // The sprite's rectangle divided by the texture size: 32/128 and 16/64 give 0.25, (32 + 64)/128
  // and (16 + 32)/64 give 0.75.
  const glm::vec2 uvs[4] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(quads[0].p[c], corners[c]) << c;
    EXPECT_EQ(quads[0].uv[c], uvs[c]) << c;
  }
  // `color` times `tint`, channel by channel: red 1.0 * 0.5, green 0.5 * 1.0, blue 0.25 * 1.0,
  // alpha 1.0 * 0.5.
  EXPECT_TRUE(ColorNear(quads[0].color, {0.5f, 0.5f, 0.25f, 0.5f}));

  // A negative height reads the rectangle below its position upside down (an atlas cell stored
  // turned over), at the size of its rectangle.
  image.sprite.rectPosition = {32, 48};
  image.sprite.rectSize = {64, -32};
  quads = QuadsOf(Build(), 0);
  ASSERT_EQ(quads.size(), 1u);
  const glm::vec2 flipped[4] = {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(quads[0].p[c], corners[c]) << c;
    EXPECT_EQ(quads[0].uv[c], flipped[c]) << c;
  }
  // The sign of the height says how to read the sprite and is no part of its size, so -32 is
  // reported as 32.
  EXPECT_EQ(image.NativeSize(), glm::vec2(64, 32));

  // A sprite without a rectangle shows its whole texture; the canvas scale maps units to pixels.
  image.sprite.rectSize = glm::vec2(0.0f);
  SetCanvasScale(2.0f);
  list = Build();
  quads = AllQuads(list);
  ASSERT_EQ(quads.size(), 1u);
  // The image at (100, 50) with size 200 x 100 is doubled in both position and size by the canvas
  // scale.
  EXPECT_TRUE(RectNear(quads[0].Box(), R(200, 100, 400, 200)));
  EXPECT_TRUE(RectNear(quads[0].UvBox(), R(0, 0, 1, 1)));

  // Without a texture: a plain colour.
  image.sprite.texture = nullptr;
  list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].kind, WidgetBatch::Kind::Plain);
  EXPECT_EQ(list.batches[0].texture, nullptr);
}

TEST_F(WidgetBatchTest, PreserveAspectFitsTheSpriteInsideTheRectangleByThePivot) {
  Image& image = MakeImage({0, 0}, {0, 0}, MakeTexture(64, 32));
  image.preserveAspect = true;
  struct Case {
    glm::vec2 size;
    glm::vec2 pivot;
    ImageType type;
    Rect shown;  // from the rectangle's lower-left corner at (10, 20)
  };
  // The sprite is 2:1. In 200 x 200 it becomes 200 x 100, and half of the 100 left over goes below
  // it, hence y = 50. In 300 x 100 it stays 200 wide, and pivot x of 0, 0.5 or 1 puts 0, 50 or 100
  // of the spare width to its left. In 100 x 300 it shrinks to 100 x 50 and sits at the bottom.
  const Case cases[] = {
      {{200, 200}, {0.5f, 0.5f}, ImageType::Simple, R(0, 50, 200, 100)},
      {{300, 100}, {0.5f, 0.5f}, ImageType::Simple, R(50, 0, 200, 100)},
      {{300, 100}, {0.0f, 0.0f}, ImageType::Simple, R(0, 0, 200, 100)},
      {{300, 100}, {1.0f, 1.0f}, ImageType::Simple, R(100, 0, 200, 100)},
      {{100, 300}, {0.5f, 0.0f}, ImageType::Filled, R(0, 0, 100, 50)},
      // Sliced images stretch to their rectangle whatever the sprite's aspect.
      {{300, 100}, {0.5f, 0.5f}, ImageType::Sliced, R(0, 0, 300, 100)},
  };
  for (const Case& c : cases) {
    auto& rect = image.Rect();
    rect.pivot = c.pivot;
    rect.sizeDelta = c.size;
    // The anchored position places the pivot, so adding size times pivot keeps the lower-left
    // corner at (10, 20) in every case. For 300 x 100 with the pivot in the middle it is (160,
    // 70), and 160 - 150 = 10, 70 - 50 = 20.
    rect.anchoredPosition = glm::vec2(10, 20) + c.size * c.pivot;
    image.type = c.type;
    const std::vector<Quad> quads = AllQuads(Build());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(RectNear(quads[0].Box(), R(10 + c.shown.min.x, 20 + c.shown.min.y, c.shown.Width(), c.shown.Height())))
        << c.size.x << "x" << c.size.y << " pivot " << c.pivot.x << "," << c.pivot.y;
    EXPECT_TRUE(RectNear(quads[0].UvBox(), R(0, 0, 1, 1)));
  }
}

TEST_F(WidgetBatchTest, SlicedImageKeepsItsCornersAtTheirBorderSize) {
  const auto texture = MakeTexture(128, 128);
  Image& image = MakeImage({10, 20}, {200, 100}, texture);
  image.type = ImageType::Sliced;
  image.border = {40, 30, 20, 10};  // left, bottom, right, top
  image.pixelsPerUnit = 2.0f;
  SetCanvasScale(1.5f);

  // Corners of 40/2*1.5 = 30, 22.5, 15 and 7.5 screen pixels on a rectangle of 300 x 150.
  const WidgetDrawList list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  const std::vector<Quad> quads = QuadsOf(list, 0);
  ASSERT_EQ(quads.size(), 9u);
  // The rectangle runs from 10 * 1.5 = 15 to 210 * 1.5 = 315 across and from 30 to 180 upwards.
  // The inner lines lie one border further in: 15 + 30 = 45 and 315 - 15 = 300, then 30 + 22.5 =
  // 52.5 and 180 - 7.5 = 172.5.
  const float xs[4] = {15, 45, 300, 315};
  const float ys[4] = {30, 52.5f, 172.5f, 180};
  // Texture cuts depend on the border in texture pixels alone, not on the canvas scale or
  // `pixelsPerUnit`: 40 from the left, and 128 - 20 = 108 for the right border.
  const float us[4] = {0, 40.0f / 128, 108.0f / 128, 1};
  const float vs[4] = {0, 30.0f / 128, 118.0f / 128, 1};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The nine parts come row by row from the bottom, and from left to right within a row.
      const Quad& quad = quads[static_cast<size_t>(row * 3 + column)];
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      EXPECT_TRUE(RectNear(quad.Box(), {{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}}));
      EXPECT_TRUE(RectNear(quad.UvBox(), {{us[column], vs[row]}, {us[column + 1], vs[row + 1]}}, 1e-5f));
    }
  }

  struct Case {
    const char* what;
    glm::vec2 size;
    glm::vec2 scale;
    glm::vec4 border;
    size_t quads;
    glm::vec2 firstCorner;  // the lower-left part's size on screen
  };
  // Figures are border / 2 * 1.5. Scaled object: 30 * 2 = 60 wide, the height stays 22.5. Smaller
  // one: 30 x 15 pixels on screen, while the borders want 30 + 15 and 22.5 + 7.5, so the
  // lower-left part gets 30 * 30/45 = 20 by 15 * 22.5/30 = 11.25. Border past the sprite: 500 is
  // cut to the texture's 128, which gives 128 / 2 * 1.5 = 96.
  const Case cases[] = {
      // The local scale scales the corners with the rest.
      {"scaled object", {200, 100}, {2, 1}, {40, 30, 20, 10}, 9, {60, 22.5f}},
      // Too small for both borders: they share the room in their proportions, the middle goes.
      {"smaller than the borders", {20, 10}, {1, 1}, {40, 30, 20, 10}, 4, {20, 11.25f}},
      // No border: one part, the middle.
      {"no border", {200, 100}, {1, 1}, {0, 0, 0, 0}, 1, {300, 150}},
      // Borders beyond the sprite are kept within it.
      {"border past the sprite", {200, 200}, {1, 1}, {500, 0, 0, 0}, 2, {96, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.Rect().sizeDelta = c.size;
    image.Object().SetLocalScale({c.scale, 1.0f});
    image.border = c.border;
    const std::vector<Quad> parts = AllQuads(Build());
    ASSERT_EQ(parts.size(), c.quads);
    const glm::vec2 size = parts[0].Box().Size();
    // A zero height in the table marks the case without horizontal borders. Its first part fills
    // the full height, so the width is checked, and also that the left border has taken the whole
    // width of the sprite.
    if (c.firstCorner.y > 0.0f) {
      EXPECT_NEAR(size.x, c.firstCorner.x, 1e-3f);
      EXPECT_NEAR(size.y, c.firstCorner.y, 1e-3f);
    } else {
      EXPECT_NEAR(size.x, c.firstCorner.x, 1e-3f) << "the left column, full height";
      EXPECT_NEAR(parts[0].UvBox().Width(), 1.0f, 1e-5f);
    }
  }

  // Without a texture there is nothing to slice: one plain quad.
  image.sprite.texture = nullptr;
  // The last case left other borders behind. With the full set back in place, the single quad
  // below must come from the missing texture and not from missing borders.
  image.border = {40, 30, 20, 10};
  const WidgetDrawList plain = Build();
  ASSERT_EQ(plain.batches.size(), 1u);
  EXPECT_EQ(plain.batches[0].kind, WidgetBatch::Kind::Plain);
  EXPECT_EQ(AllQuads(plain).size(), 1u);
}

TEST_F(WidgetBatchTest, LinearFillsShowTheFilledPartFromTheirOrigin) {
  Image& image = MakeImage({0, 0}, {200, 100}, MakeTexture(100, 100));
  image.type = ImageType::Filled;
  using platform::FillMethod;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool shown;
    Rect box;
    Rect uv;
  };
  // Origin 0 is the left or bottom side, 1 the right or top. A quarter of 200 is 50, so from the
  // right the box starts at 150 and its texture part at 0.75: the image is cut, not squeezed.
  // Amounts outside 0 to 1 act as the nearest limit, 1.5 as full and -1 as empty.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, true, R(0, 0, 50, 100), R(0, 0, 0.25f, 1)},
      {FillMethod::Horizontal, 1, 0.25f, true, R(150, 0, 50, 100), R(0.75f, 0, 0.25f, 1)},
      {FillMethod::Vertical, 0, 0.5f, true, R(0, 0, 200, 50), R(0, 0, 1, 0.5f)},
      {FillMethod::Vertical, 1, 0.5f, true, R(0, 50, 200, 50), R(0, 0.5f, 1, 0.5f)},
      {FillMethod::Horizontal, 0, 1.5f, true, R(0, 0, 200, 100), R(0, 0, 1, 1)},
      {FillMethod::Horizontal, 0, 0.0f, false, {}, {}},
      {FillMethod::Vertical, 1, -1.0f, false, {}, {}},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    const std::string what = std::to_string(static_cast<int>(c.method)) + " from " + std::to_string(c.origin) + " at " +
                             std::to_string(c.amount);
    const WidgetDrawList list = Build();
    const std::vector<Quad> quads = AllQuads(list);
    if (!c.shown) {
      EXPECT_TRUE(quads.empty()) << what;
      // An empty fill must not leave a batch without quads behind, as that would still cost a
      // draw.
      EXPECT_TRUE(list.batches.empty()) << what;
      continue;
    }
    ASSERT_EQ(quads.size(), 1u) << what;
    EXPECT_TRUE(RectNear(quads[0].Box(), c.box)) << what;
    EXPECT_TRUE(RectNear(quads[0].UvBox(), c.uv, 1e-5f)) << what;
  }
}

// Whether a point lies on one of the quads (each two triangles fanned from its first corner).
bool Covers(const std::vector<Quad>& quads, const glm::vec2& point) {
  const auto cross = [](const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  };
  const auto inTriangle = [&](const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const float d1 = cross(a, b, point), d2 = cross(b, c, point), d3 = cross(c, a, point);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
  };
  for (const Quad& q : quads) {
    if (inTriangle(q.p[0], q.p[1], q.p[2]) || inTriangle(q.p[0], q.p[2], q.p[3])) return true;
  }
  return false;
}

TEST_F(WidgetBatchTest, RadialFillCoversTheAnglesFromItsOriginInItsDirection) {
  Image& image = MakeImage({100, 100}, {200, 200}, MakeTexture(64, 64));
  image.type = ImageType::Filled;
  image.fillMethod = platform::FillMethod::Radial360;
  const glm::vec2 centre{200, 200};
  const glm::vec2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
  for (int origin = 0; origin < 4; ++origin) {
    for (bool clockwise : {true, false}) {
      for (float amount : {0.15f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        image.fillOrigin = origin;
        image.fillClockwise = clockwise;
        image.fillAmount = amount;
        const std::string what = "origin " + std::to_string(origin) + (clockwise ? " clockwise " : " anticlockwise ") +
                                 std::to_string(amount);
        const std::vector<Quad> quads = AllQuads(Build());
        // One quad for every quarter turn begun: 0.15 and 0.25 need one, 0.5 two, 0.8 (3.2
        // quarters) and 1.0 four. The small subtraction keeps rounding noise at a full quarter
        // from asking for one more.
        EXPECT_EQ(quads.size(), static_cast<size_t>(std::ceil(amount * 4.0f - 1e-4f))) << what;
        // Texture coordinates follow the positions: the whole texture over the rectangle.
        for (const Quad& quad : quads) {
          for (int c = 0; c < 4; ++c) {
            // The rectangle starts at (100, 100) and is 200 wide and high, so the expected
            // coordinate is (position - 100) / 200. The fill may cut the picture but not stretch
            // or shift it.
            EXPECT_LT(glm::length(quad.uv[c] - (quad.p[c] - glm::vec2(100, 100)) / 200.0f), 1e-5f) << what;
          }
        }
        // Points round the centre, every 10 degrees from the start in the fill's direction.
        for (int step = 0; step < 36; ++step) {
          const float degrees = 5.0f + 10.0f * static_cast<float>(step);
          // Samples within 3 degrees of the fill's edge are skipped, because rounding could put
          // them on either side. An amount of 0.15 ends at 54 degrees, so the sample at 55 is left
          // out.
          if (std::abs(degrees - amount * 360.0f) < 3.0f) continue;
          const float turn = glm::radians(clockwise ? -degrees : degrees);
          const glm::vec2 s = starts[origin];
          // Turns the start direction by the angle. With y upwards a positive angle runs
          // anticlockwise, hence the minus for clockwise fills. From the bottom (0, -1), 90
          // degrees clockwise gives (-1, 0), the left side.
          const glm::vec2 direction{s.x * std::cos(turn) - s.y * std::sin(turn), s.x * std::sin(turn) + s.y * std::cos(turn)};
          // One radius near the centre and one close to the border. The rectangle reaches 100 from
          // its centre, so 95 stays inside at every angle, and being uncovered can only come from
          // the fill.
          for (float radius : {30.0f, 95.0f}) {
            EXPECT_EQ(Covers(quads, centre + direction * radius), degrees < amount * 360.0f)
                << what << " at " << degrees << " degrees, radius " << radius;
          }
        }
      }
    }
  }
}

TEST_F(WidgetBatchTest, ObjectsAreDrawnInHierarchyOrderCanvasesByTheirSortingOrder) {
  // Each image a plain square at its own x, so the order shows in the quads.
  const auto square = [&](float x, SceneObject* parent = nullptr) -> Image& { return MakeImage({x, 0}, {10, 10}, nullptr, parent); };
  Image& first = square(0);
  square(10, &first.Object());         // a child: right after its parent
  Image& hidden = square(100);         // an inactive object hides its children too
  square(110, &hidden.Object());
  hidden.Object().SetActive(false);
  Image& disabled = square(200);       // a disabled graphic still lets its children draw
  square(210, &disabled.Object());
  disabled.SetEnabled(false);
  square(20);

  // A canvas made later with a lower sorting order is drawn first; an inactive one not at all.
  SceneObject& below = World().CreateObject("Below");
  // Created after the first canvas, so drawing in creation order would put its square last. The
  // sorting order of -1 has to bring it to the front of the list.
  below.AddComponent<platform::Canvas>().sortingOrder = -1;
  square(300, &below);
  SceneObject& off = World().CreateObject("Off");
  off.AddComponent<platform::Canvas>().sortingOrder = 5;
  square(400, &off);
  off.SetActive(false);

  std::vector<float> order;
  for (const Quad& quad : AllQuads(Build())) order.push_back(quad.Box().min.x);
  // 300 comes from the canvas with order -1. 10 is the child of the image at 0, and 410 is the
  // child at 210 inside the disabled image at 200. The hidden image, its child at 100 + 110 and
  // the square of the inactive canvas are missing.
  EXPECT_EQ(order, (std::vector<float>{300, 0, 10, 410, 20})) << "children are placed in their parent's rectangle";
}

TEST_F(WidgetBatchTest, QuadsOfOneTextureAndClipShareABatchWhereTheDrawingOrderAllows) {
  const auto one = MakeTexture(64, 64, "one");
  const auto two = MakeTexture(64, 64, "two");
  MakeImage({0, 0}, {10, 10}, one);
  Image& sliced = MakeImage({10, 0}, {10, 10}, one);
  sliced.type = ImageType::Sliced;
  // Borders of 2 on a 10 x 10 image leave room for all nine parts, which are the 9 in the first
  // expected batch.
  sliced.border = glm::vec4(2.0f);
  MakeImage({20, 0}, {10, 10});
  MakeImage({30, 0}, {10, 10});
  MakeImage({40, 0}, {10, 10}, two);
  MakeImage({45, 5}, {10, 10}, one);  // over the last one: must stay after it
  MakeImage({60, 0}, {10, 10}, one);  // over nothing: joins the first of its texture
  SceneObject& mask = Place("Mask", {0, 100}, {100, 100});
  mask.AddComponent<platform::RectMask>();
  MakeImage({0, 0}, {10, 10}, one, &mask);

  const WidgetDrawList list = Build();
  struct Expected {
    WidgetBatch::Kind kind;
    std::shared_ptr<const platform::Texture> texture;
    bool clipped;
    size_t quads;
    float lastX;  // where the batch's last quad starts
  };
  // The image at 45 overlaps the one of texture `two` at 40. Joined to the first batch it would be
  // drawn beneath it, so it needs a batch of its own. The masked image shares texture `one` but
  // not the clip, so it can't join either. It overlaps nothing, so its batch may come before that
  // of the image at 45, which precedes it in the hierarchy.
  const Expected expected[] = {
      {WidgetBatch::Kind::Sprite, one, false, 1 + 9 + 1, 60},
      {WidgetBatch::Kind::Plain, nullptr, false, 2, 30},
      {WidgetBatch::Kind::Sprite, two, false, 1, 40},
      {WidgetBatch::Kind::Sprite, one, true, 1, 0},
      {WidgetBatch::Kind::Sprite, one, false, 1, 45},
  };
  ASSERT_EQ(list.batches.size(), std::size(expected));
  uint32_t next = 0;
  for (size_t b = 0; b < list.batches.size(); ++b) {
    const WidgetBatch& batch = list.batches[b];
    EXPECT_EQ(batch.kind, expected[b].kind) << b;
    EXPECT_EQ(batch.texture, expected[b].texture) << b;
    EXPECT_EQ(batch.clip.has_value(), expected[b].clipped) << b;
    // Batches must lie end to end in the index list, with neither gap nor overlap. The sum after
    // the loop shows that they cover it whole.
    EXPECT_EQ(batch.firstIndex, next) << b;
    EXPECT_EQ(batch.indexCount, 6 * expected[b].quads) << b;
    // Shows which image ended the batch: 60 in the first one proves that the late image was added
    // behind the sliced one.
    EXPECT_EQ(QuadsOf(list, b).back().Box().min.x, expected[b].lastX) << b;
    next += batch.indexCount;
  }
  EXPECT_EQ(next, list.indices.size());
  EXPECT_EQ(list.vertices.size(), 4 * (next / 6));
}

TEST_F(WidgetBatchTest, AScreenOfButtonsCostsABatchPerLookAndShowsWhatTheHierarchyOrderShows) {
  const auto button = MakeTexture(64, 64, "button");
  const auto label = MakeTexture(64, 64, "label");
  MakeImage({0, 0}, {800, 600});  // the panel behind them all
  for (int i = 0; i < 12; ++i) {
    // Six columns and two rows, 60 apart and 50 wide, so the buttons never touch one another. Each
    // label lies within its own button, so all buttons can be drawn first and then all labels: 25
    // images in 3 batches.
    Image& back = MakeImage({20.0f + 60.0f * static_cast<float>(i % 6), 20.0f + 60.0f * static_cast<float>(i / 6)}, {50, 50}, button);
    MakeImage({5, 5}, {40, 40}, label, &back.Object());
  }
  const WidgetDrawList list = Build();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].kind, WidgetBatch::Kind::Plain);
  EXPECT_EQ(list.batches[1].texture, button);
  EXPECT_EQ(list.batches[2].texture, label);
  EXPECT_EQ(list.batches[2].indexCount, 12u * 6u);

  // Overlapping graphics of three looks scattered about: whatever the batches, each one is drawn
  // after every one before it in the hierarchy that it overlaps. Each image is told by its red.
  for (SceneObject* child : std::vector<SceneObject*>(canvasObject->Children())) World().Destroy(*child);
  Step(1);
  constexpr int kCount = 60;
  uint32_t seed = 7;
  // A small generator with a fixed seed, so every run builds the same scene and a failure can be
  // repeated. Unsigned overflow wraps as intended. The lowest 8 bits are dropped because they
  // repeat quickly in generators of this kind.
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
  };
  std::vector<Rect> boxes;
  std::vector<int> looks;
  for (int i = 0; i < kCount; ++i) {
    // Braces evaluate their parts from left to right, so x takes the first number and y the second
    // with every compiler. The scene would differ if this were an ordinary call, where the order
    // is open.
    const glm::vec2 at{next(700), next(500)};
    const glm::vec2 size{20 + next(80), 20 + next(80)};
    const int look = static_cast<int>(next(3));
    looks.push_back(look);
    Image& image = MakeImage(at, size, look == 0 ? nullptr : look == 1 ? button : label);
    image.color = {static_cast<float>(i) / kCount, 1.0f, 1.0f, 1.0f};
    boxes.push_back(Rect::FromPositionSize(at, size));
  }
  const WidgetDrawList scattered = Build();
  std::vector<int> drawnAt(kCount, -1);
  const std::vector<Quad> quads = AllQuads(scattered);
  ASSERT_EQ(quads.size(), static_cast<size_t>(kCount));
  // Undoes i / 60 to find which image a quad belongs to: a red of 7/60 times 60 rounds back to 7.
  // The result maps each image to its place in the drawing order, and -1 stays for one that was
  // never drawn.
  for (size_t q = 0; q < quads.size(); ++q) drawnAt[static_cast<size_t>(std::lround(quads[q].color.r * kCount))] = static_cast<int>(q);
  int overlapping = 0;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_GE(drawnAt[static_cast<size_t>(i)], 0) << i;
    for (int j = i + 1; j < kCount; ++j) {
      // Pairs that don't overlap may be drawn in either order, which is the freedom the batcher
      // uses. For the overlapping ones the earlier image must stay underneath.
      const Rect both = boxes[static_cast<size_t>(i)].Intersect(boxes[static_cast<size_t>(j)]);
      if (both.Empty()) continue;
      ++overlapping;
      EXPECT_LT(drawnAt[static_cast<size_t>(i)], drawnAt[static_cast<size_t>(j)]) << i << " under " << j;
    }
  }
  EXPECT_GT(overlapping, kCount) << "the scene overlaps enough to mean something";
  // Fewer batches than drawing them as they come would take.
  size_t asTheyCome = 1;
  // Counts one batch for every change of look along the hierarchy: looks 0, 0, 1, 2, 2 would take
  // three.
  for (size_t i = 1; i < looks.size(); ++i) asTheyCome += looks[i] != looks[i - 1] ? 1 : 0;
  EXPECT_LT(scattered.batches.size(), asTheyCome);
}

TEST_F(WidgetBatchTest, MasksClipWhatIsBelowThemAndGraphicsWhollyOutsideAreLeftOut) {
  SetCanvasScale(2.0f);
  SceneObject& mask = Place("Mask", {50, 50}, {100, 100});  // screen (100, 100)-(300, 300)
  auto& rectMask = mask.AddComponent<platform::RectMask>();
  struct Case {
    const char* what;
    glm::vec2 position;  // in the mask's rectangle, canvas units
    bool shown;
  };
  // Positions are canvas units within a mask of 100 x 100. An image starting at x = 100 shares
  // just an edge with it, an overlap without area, and is dropped like those farther away.
  const Case cases[] = {
      {"inside", {10, 10}, true},
      {"partly outside", {80, 80}, true},
      {"wholly outside", {150, 20}, false},
      {"touching the edge only", {100, 20}, false},
      {"below the left edge", {-30, -40}, false},
  };
  for (const Case& c : cases) MakeImage(c.position, {20, 20}, nullptr, &mask);

  WidgetDrawList list = Build();
  std::vector<Quad> quads = AllQuads(list);
  size_t next = 0;
  for (const Case& c : cases) {
    if (!c.shown) continue;
    ASSERT_LT(next, quads.size()) << c.what;
    // The mask's corner is at (100, 100) on screen and the canvas scale is 2, so the image at (10,
    // 10) is expected at (120, 120), 20 * 2 = 40 pixels wide and high.
    EXPECT_TRUE(RectNear(quads[next++].Box(), R(100 + 2 * c.position.x, 100 + 2 * c.position.y, 40, 40))) << c.what;
  }
  EXPECT_EQ(next, quads.size());
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_TRUE(list.batches[0].clip.has_value());
  EXPECT_TRUE(RectNear(*list.batches[0].clip, R(100, 100, 200, 200)));

  // A mask inside a mask leaves the overlap of both.
  SceneObject& inner = Place("Inner", {50, 50}, {100, 100}, &mask);
  inner.AddComponent<platform::RectMask>();
  MakeImage({0, 0}, {20, 20}, nullptr, &inner);
  list = Build();
  ASSERT_EQ(list.batches.size(), 1u + 1u);
  ASSERT_TRUE(list.batches[1].clip.has_value());
  // The inner mask starts at 100 + 2 * 50 = 200 and would reach to 400, but the outer one ends at
  // 300. What remains is 200 to 300 both ways.
  EXPECT_TRUE(RectNear(*list.batches[1].clip, R(200, 200, 100, 100)));

  // A disabled mask clips nothing.
  rectMask.SetEnabled(false);
  list = Build();
  // With the outer mask off, all five images come back, and the one in the inner mask makes six.
  // The first batch holds images that no other mask covers, so it has no clip.
  EXPECT_EQ(AllQuads(list).size(), std::size(cases) + 1);
  EXPECT_FALSE(list.batches[0].clip.has_value());
}

TEST_F(WidgetBatchTest, CanvasGroupsMultiplyTheirAlphaIntoWhatIsBelowThem) {
  SceneObject& panel = Place("Panel", {0, 0}, {400, 400});
  auto& outer = panel.AddComponent<platform::CanvasGroup>();
  SceneObject& inside = Place("Inside", {0, 0}, {200, 200}, &panel);
  auto& inner = inside.AddComponent<platform::CanvasGroup>();
  Image& image = MakeImage({0, 0}, {10, 10}, nullptr, &inside);
  image.color = {0.2f, 0.4f, 0.6f, 0.8f};
  struct Case {
    float outer, inner;
    bool shown;
  };
  // The alphas multiply down the hierarchy: 0.8 * 0.5 * 0.5 = 0.2 in the third case. A zero at
  // either level leaves nothing to see, so neither quad nor batch is made.
  const Case cases[] = {{1.0f, 1.0f, true}, {0.5f, 1.0f, true}, {0.5f, 0.5f, true}, {0.0f, 1.0f, false}, {1.0f, 0.0f, false}};
  for (const Case& c : cases) {
    outer.alpha = c.outer;
    inner.alpha = c.inner;
    const WidgetDrawList list = Build();
    const std::vector<Quad> quads = AllQuads(list);
    if (!c.shown) {
      EXPECT_TRUE(quads.empty()) << c.outer << " " << c.inner;
      EXPECT_TRUE(list.batches.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    // Red, green and blue stay as set: the groups change alpha alone and the colour isn't
    // premultiplied by it.
    EXPECT_TRUE(ColorNear(quads[0].color, {0.2f, 0.4f, 0.6f, 0.8f * c.outer * c.inner})) << c.outer << " " << c.inner;
  }
}

// ---- text ----

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

class WidgetBatchTextTest : public WidgetBatchTest {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, and the test body doesn't run. It comes first so that
    // no scene or font file is prepared for a build that can't use it.
    if (!platform::Font::Available()) GTEST_SKIP() << "this build has no font support";
    WidgetBatchTest::SetUp();
    std::filesystem::create_directories(ContentDir() / "fonts");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      // copy_file throws when the source is missing or the target already exists. The tests
      // therefore need the DejaVu fonts installed and a content folder without these two files at
      // the start.
      std::filesystem::copy_file(std::string(kFontDir) + name, ContentDir() / "fonts" / name);
    }
  }
  platform::TextWidget& MakeText(const std::string& markup, const glm::vec2& position, const glm::vec2& size, float fontSize = 20) {
    auto& text = Place("Text", position, size).AddComponent<platform::TextWidget>();
    text.fontSize = fontSize;
    text.SetText(markup);
    return text;
  }
};

TEST_F(WidgetBatchTextTest, TextGlyphsComeFaceByFaceAtTheirScreenPlaceThenTheUnderlines) {
  SetCanvasScale(2.0f);
  auto& text = MakeText("Ab <b>Cd</b> <u>e</u><color=#00FF0080>f</color> <b>g</b>", {30, 40}, {300, 100});
  text.color = {0.5f, 0.5f, 0.5f, 1.0f};
  text.tint = {1.0f, 0.5f, 1.0f, 1.0f};
  // Canvas scale, object scale, tint and group alpha are all set away from 1, so leaving any of
  // them out changes a position or a colour checked below.
  text.Object().AddComponent<platform::CanvasGroup>().alpha = 0.5f;
  text.Object().SetLocalScale({1.5f, 1.0f, 1.0f});

  const WidgetDrawList list = Build();
  // Read after Build, so that the quads are compared with the layout they were made from.
  const platform::TextWidgetLayout& layout = text.Layout();
  // The seven visible letters; spaces make no glyph. A, b, e and f are regular, C, d and g bold,
  // which gives the 4 and 3 quads of the two glyph batches.
  ASSERT_EQ(layout.glyphs.size(), 7u);
  ASSERT_EQ(layout.underlines.size(), 1u);
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].kind, WidgetBatch::Kind::Glyphs);
  EXPECT_EQ(list.batches[0].font, text.Fonts(0));
  EXPECT_EQ(list.batches[1].kind, WidgetBatch::Kind::Glyphs);
  EXPECT_EQ(list.batches[1].font, text.Fonts(1));
  ASSERT_NE(text.Fonts(1), text.Fonts(0));
  EXPECT_EQ(list.batches[2].kind, WidgetBatch::Kind::Plain);

  // Glyph corners from the rectangle's lower-left corner, through the canvas scale and the
  // object's own scale (about its pivot, the lower-left corner here).
  const glm::vec2 origin{60, 80};
  const glm::vec2 scale{2.0f * 1.5f, 2.0f};
  const Color modulate{1.0f, 0.5f, 1.0f, 0.5f};
  std::vector<Quad> regular = QuadsOf(list, 0);
  std::vector<Quad> bold = QuadsOf(list, 1);
  ASSERT_EQ(regular.size(), 4u);
  ASSERT_EQ(bold.size(), 3u);
  size_t r = 0, b = 0;
  for (const platform::TextGlyph& glyph : layout.glyphs) {
    // The layout keeps reading order while the quads are grouped by face, so each face has its own
    // counter. This works because glyphs of one face keep their order within its batch.
    const Quad& quad = glyph.face == 1 ? bold[b++] : regular[r++];
    for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(quad.p[c] - (origin + glyph.corners[c] * scale)), 1e-3f);
    EXPECT_EQ(quad.uv[0], glyph.uvBottomLeft);
    EXPECT_EQ(quad.uv[2], glyph.uvTopRight);
    EXPECT_EQ(quad.uv[1], glm::vec2(glyph.uvTopRight.x, glyph.uvBottomLeft.y));
    // The glyph's own colour (the widget's, or its tag's) with the tint and the group's alpha.
    EXPECT_TRUE(ColorNear(quad.color, glyph.color * modulate));
  }
  // The tag's colour replaces the widget's. Green is 1.0 * 0.5 from the tint; had the widget's 0.5
  // been multiplied in as well it would be 0.25. Alpha 0x80 is 128/255, halved by the group.
  EXPECT_TRUE(ColorNear(regular[3].color, {0.0f, 0.5f, 0.0f, 0.5f * 128.0f / 255.0f})) << "the tagged 'f'";
  // Green is the widget's 0.5 times the tint's 0.5. Counting the widget's colour again on top of
  // the glyph's would bring red down from 0.5 to 0.25.
  EXPECT_TRUE(ColorNear(regular[0].color, {0.5f, 0.25f, 0.5f, 0.5f})) << "the widget's colour counted once";
  const Quad underline = QuadsOf(list, 2).at(0);
  EXPECT_TRUE(RectNear(underline.Box(), {origin + layout.underlines[0].min * scale, origin + layout.underlines[0].max * scale}));
  EXPECT_TRUE(ColorNear(underline.color, layout.underlineColors[0] * modulate));

  // A text the masks leave no room for is left out, like any graphic.
  SceneObject& mask = Place("Mask", {500, 500}, {10, 10});
  mask.AddComponent<platform::RectMask>();
  text.Object().SetParent(&mask, false);
  // The underline has to go along with the glyphs: no batch of either kind may be left.
  EXPECT_TRUE(Build().batches.empty());
}

TEST_F(WidgetBatchTextTest, TextsLaidOutBeforeAnAtlasGrewGetItsNewTextureCoordinates) {
  auto& first = MakeText("Mosaro", {0, 0}, {400, 100});
  // Later in the hierarchy, and large: its glyphs need more room than the atlas first has.
  MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", {0, 100}, {3000, 400}, 150);
  // Taken before Build, so the later comparison shows whether the atlas changed while the list was
  // being made.
  const uint64_t before = first.Fonts(0)->Atlas().Generation();
  const WidgetDrawList list = Build();
  // A guard for the test itself: if the 62 large glyphs fitted without growth, the checks below
  // would prove nothing, so it stops here.
  ASSERT_NE(first.Fonts(0)->Atlas().Generation(), before) << "the atlas grew";
  const std::vector<Quad> quads = AllQuads(list);
  const platform::TextWidgetLayout& layout = first.Layout();
  ASSERT_EQ(layout.glyphs.size(), 6u);
  ASSERT_GE(quads.size(), 6u);
  // The small text comes first in the hierarchy, so its six glyphs are the first six quads.
  // Coordinates worked out for the smaller atlas would point at the wrong places in the grown one,
  // so the quads must carry those the layout holds after the build.
  for (size_t g = 0; g < layout.glyphs.size(); ++g) {
    EXPECT_EQ(quads[g].uv[0], layout.glyphs[g].uvBottomLeft) << g;
    EXPECT_EQ(quads[g].uv[2], layout.glyphs[g].uvTopRight) << g;
  }
}

}  // namespace
