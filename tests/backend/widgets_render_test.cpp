// The interface drawn over the scene: plain panels, sliced and simple sprites the right way up,
// text, clipping by masks, at the picture's size whatever the screen's, in a few draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backend/gl_fixture.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"

namespace {

using platform::Image;
using platform::ImageType;
using platform::SceneObject;
using testsupport::GlTest;
using testsupport::Pixels;
using testsupport::Rgba;

// Builds small interfaces out of images, texts and masks, draws them to a picture and checks pixel
// colours, quad counts and draw calls. The fixture makes one canvas; Place puts rectangles under
// it or under another object, and MakeImage and MakeText add the visible part. WriteTexture paints
// pictures whose right look is known beforehand. Each test then runs Step and Draw, reads pixels
// with the colour predicates below, and takes the renderer's statistics, which belong to the last
// picture drawn. Coordinates count from the lower-left corner, in layout and pictures alike.
const std::filesystem::path kBuiltContent = std::filesystem::path(MOSARO_BINARY_DIR) / "content";

// Wide enough for the panel's colour: {0.1, 0.3, 0.9} comes out near 26, 77, 230, which is within
// all three limits.
bool Blue(const Rgba& p) { return p.b > 180 && p.r < 60 && p.g < 110; }
bool Red(const Rgba& p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool Green(const Rgba& p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool White(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// The upper bounds are exclusive, and the box is not clipped to the picture, so callers must pass
// one that lies inside it.
int CountIn(const Pixels& picture, const std::function<bool(const Rgba&)>& kind, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += kind(picture.At(x, y)) ? 1 : 0;
  }
  return count;
}

std::string Describe(const Rgba& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class GlWidgetsTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only leaves that function, so without this check the lines below
    // would run with no graphics set up.
    if (IsSkipped()) return;
    std::filesystem::create_directories(ContentDir() / "fonts");
    std::filesystem::copy_file(kBuiltContent / "fonts" / "DejaVuSans.ttf", ContentDir() / "fonts" / "DejaVuSans.ttf");
    canvasObject = &World().CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
  }

  // An object whose rectangle has its lower-left corner at `position` of its parent's.
  SceneObject& Place(const std::string& name, const glm::vec2& position, const glm::vec2& size, SceneObject* parent = nullptr) {
    SceneObject& object = World().CreateObject(name, parent ? parent : canvasObject);
    auto& rect = platform::RectTransform::Of(object);
    // With both anchors and the pivot at the parent's lower-left corner, the position is a plain
    // offset from that corner and sizeDelta is the whole size.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
  }
  Image& MakeImage(const glm::vec2& position, const glm::vec2& size, const platform::Color& colour, SceneObject* parent = nullptr) {
    Image& image = Place("Image", position, size, parent).AddComponent<Image>();
    image.color = colour;
    return image;
  }
  platform::TextWidget& MakeText(const std::string& text, const glm::vec2& position, const glm::vec2& size, float fontSize,
                                 SceneObject* parent = nullptr) {
    auto& widget = Place("Text", position, size, parent).AddComponent<platform::TextWidget>();
    widget.fontSize = fontSize;
    widget.alignment = platform::TextAnchor::MiddleCenter;
    widget.SetText(text);
    return widget;
  }
  // A picture written into the content folder and loaded as the game loads its textures.
  std::shared_ptr<const platform::Texture> WriteTexture(const std::string& name, int width, int height,
                                                        const std::function<Rgba(int x, int y)>& paint) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {  // bottom row first
      for (int x = 0; x < width; ++x) {
        const Rgba c = paint(x, y);
        // Four bytes a pixel, row after row: in a picture 8 wide, pixel (2, 4) starts at byte (4 *
        // 8 + 2) * 4 = 136. Widening to size_t comes before the multiplication, so the product is
        // not formed in int.
        uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
        p[3] = static_cast<uint8_t>(c.a);
      }
    }
    std::filesystem::create_directories(ContentDir() / "textures");
    EXPECT_TRUE(platform::WritePng((ContentDir() / "textures" / (name + ".png")).string(), width, height, rgba));
    return Engine().Content().LoadTexture("textures/" + name);
  }

  SceneObject* canvasObject = nullptr;
};

TEST_F(GlWidgetsTest, PanelSlicedSpriteTextAndMaskShowTheirColoursWhereTheyAre) {
  // A red rounded rectangle filling its 32 x 32 picture, corners of radius 12, clear outside.
  const auto rounded = WriteTexture("rounded", 32, 32, [](int x, int y) {
    // Clamping the pixel's centre to 12..20 gives the nearest point of the inner square; the
    // distance to it less 12 is how far the pixel lies outside the rounded edge. Pixel (0, 0) is
    // about 16.3 away, so 4.3 outside and clear; pixel (16, 0) is 11.5 away, so 0.5 inside and
    // fully opaque.
    const float cx = std::clamp(static_cast<float>(x) + 0.5f, 12.0f, 20.0f);
    const float cy = std::clamp(static_cast<float>(y) + 0.5f, 12.0f, 20.0f);
    const float outside = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - 12.0f;
    const int alpha = static_cast<int>(std::lround(std::clamp(0.5f - outside, 0.0f, 1.0f) * 255.0f));
    return Rgba{255, 0, 0, alpha};
  });
  // Green above, red below, as the picture file shows it.
  const auto upright = WriteTexture("upright", 8, 8, [](int, int y) { return y >= 4 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255}; });

  // Made first, so the widgets that follow are drawn over it, and it shows wherever they are clear
  // or cut off.
  MakeImage({10, 10}, {172, 124}, {0.1f, 0.3f, 0.9f, 1.0f});  // the panel
  Image& sliced = MakeImage({30, 30}, {120, 40}, {1, 1, 1, 1});
  sliced.sprite.texture = rounded;
  sliced.type = ImageType::Sliced;
  sliced.border = glm::vec4(12.0f);
  MakeImage({160, 100}, {16, 24}, {1, 1, 1, 1}).sprite.texture = upright;
  MakeText("HH", {20, 90}, {100, 40}, 30.0f).color = {1, 1, 1, 1};
  SceneObject& mask = Place("Mask", {150, 20}, {20, 20});
  mask.AddComponent<platform::RectMask>();
  // Placed from the mask's corner, the child covers x 120 to 200 and y 15 to 55 on screen, while
  // the mask lets through only 150 to 170 and 20 to 40. The last two spots below lie in the child
  // but outside the mask.
  MakeImage({-30, -5}, {80, 40}, {0, 1, 0, 1}, &mask);
  Step(1);

  struct Spot {
    const char* what;
    glm::vec2 at;
    bool (*kind)(const Rgba&);
  };
  // The spot at (45, 32) is 15 from the sprite's left side, past the 12 wide corner, so slicing
  // gives a straight red edge. Stretching the whole picture would map it to about (4, 2) in the 32
  // x 32 source, which is in the clear part of the corner.
  const Spot spots[] = {
      {"panel", {100, 20}, Blue},
      {"outside the panel", {5, 5}, [](const Rgba& p) { return p.Brightness() < 20; }},
      {"sliced middle", {90, 50}, Red},
      {"sliced corner, clear", {31, 31}, Blue},
      {"sliced bottom edge next to its corner (a stretched picture would be round there)", {45, 32}, Red},
      {"sliced right edge", {148, 50}, Red},
      {"top of the upright picture", {168, 120}, Green},
      {"bottom of the upright picture", {168, 104}, Red},
      {"inside the mask", {160, 30}, Green},
      {"next to the mask, where its child reaches", {175, 30}, Blue},
      {"below the mask, where its child reaches", {160, 17}, Blue},
  };
  // At the screen's size, and at twice it: the interface covers the picture whatever its size.
  for (int scale : {1, 2}) {
    SCOPED_TRACE("picture at " + std::to_string(scale) + "x");
    const Pixels picture = Draw(kWidth * scale, kHeight * scale);
    for (const Spot& spot : spots) {
      const Rgba p = picture.At(static_cast<int>(spot.at.x * scale), static_cast<int>(spot.at.y * scale));
      EXPECT_TRUE(spot.kind(p)) << spot.what << ": " << Describe(p);
    }
    // The text shows white inside its rectangle and nowhere else.
    EXPECT_GT(CountIn(picture, White, 20 * scale, 90 * scale, 120 * scale, 130 * scale), 40 * scale * scale);
    // White needs all three channels high, so the red, green and blue widgets in these two strips,
    // below the text and to its right, do not count.
    EXPECT_EQ(CountIn(picture, White, 0, 0, kWidth * scale, 90 * scale), 0);
    EXPECT_EQ(CountIn(picture, White, 120 * scale, 0, kWidth * scale, kHeight * scale), 0);

    const auto& stats = renderer->LastFrameStats();
    // In order: the panel, the nine pieces of the sliced sprite, the upright picture, the two
    // letters of "HH" and the mask's child. The mask itself has no picture and adds no quad.
    EXPECT_EQ(stats.widgetQuads, 1 + 9 + 1 + 2 + 1);
    EXPECT_EQ(stats.drawCalls, stats.widgetDrawCalls) << "nothing else in the scene";
  }

  // Over the scene: a camera's background and a tile under the panel stay hidden by it.
  MakeCamera({0, 0, -4}, {0, 0, 0}).backgroundColor = {1, 1, 0, 1};
  Step(1);
  const Pixels over = Draw();
  EXPECT_TRUE(Blue(over.At(100, 20))) << Describe(over.At(100, 20));
  // The same spot was nearly black while there was no camera, so full red here comes from the
  // yellow background.
  EXPECT_EQ(over.At(5, 5).r, 255) << "the camera's background around the panel";
}

TEST_F(GlWidgetsTest, AScreenOfManyNewPicturesShowsEachTheRightWayUpAndTheBrokenOnesWhite) {
  // Pictures that first show in one frame are read together: each keeps its own pixels, and a
  // file that cannot be read or is no picture draws white, reported once.
  const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  std::vector<std::shared_ptr<const platform::Texture>> pictures;
  for (size_t i = 0; i < std::size(colours); ++i) {
    // The top half of each picture in its colour, the bottom half black.
    const Rgba top = colours[i];
    pictures.push_back(WriteTexture("p" + std::to_string(i), 8, 8, [top](int, int y) { return y >= 4 ? top : Rgba{0, 0, 0, 255}; }));
  }
  std::filesystem::create_directories(ContentDir() / "textures");
  std::ofstream(ContentDir() / "textures" / "noise.png") << "not a picture at all";
  for (const char* broken : {"noise", "gone"}) {
    // Built by hand with a path, so that the failure is met when the picture is drawn: "noise"
    // names the file of plain text, "gone" a file that was never written.
    auto texture = std::make_shared<platform::Texture>(broken, 8, 8);
    texture->SetPath((ContentDir() / "textures" / (std::string(broken) + ".png")).string());
    pictures.push_back(texture);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    MakeImage({10.0f + 24.0f * static_cast<float>(i), 10}, {16, 32}, {1, 1, 1, 1}).sprite.texture = pictures[i];
  }
  Step(1);
  // The second frame shows that the pictures stay right once loaded, and that the broken files are
  // not reported again: the counts after the loop must still be one.
  for (int frame = 0; frame < 2; ++frame) {
    const Pixels picture = Draw();
    for (size_t i = 0; i < pictures.size(); ++i) {
      // Picture i starts at 10 + 24 * i and is 16 wide, so this is its middle column. It covers y
      // 10 to 42 and changes colour at 26, which puts 34 in the upper half and 16 in the lower.
      const int x = 18 + 24 * static_cast<int>(i);
      const Rgba upper = picture.At(x, 34);
      const Rgba lower = picture.At(x, 16);
      if (i < std::size(colours)) {
        EXPECT_TRUE(std::abs(upper.r - colours[i].r) < 8 && std::abs(upper.g - colours[i].g) < 8 && std::abs(upper.b - colours[i].b) < 8)
            << "picture " << i << " on top: " << Describe(upper);
        EXPECT_LT(lower.Brightness(), 30) << "picture " << i << " below: " << Describe(lower);
      } else {
        EXPECT_TRUE(White(upper) && White(lower)) << "broken picture " << i << ": " << Describe(upper) << " / " << Describe(lower);
      }
    }
  }
  EXPECT_EQ(log.Count("noise.png' is not a picture"), 1u);
  EXPECT_EQ(log.Count("gone.png' cannot be read"), 1u);
}

TEST_F(GlWidgetsTest, AScreenOfManyWidgetsCostsAFewDrawCalls) {
  // The game's own interface pictures, as the content builder makes them.
  std::filesystem::create_directories(ContentDir() / "textures");
  std::filesystem::copy(kBuiltContent / "textures" / "ui", ContentDir() / "textures" / "ui",
                        std::filesystem::copy_options::recursive);
  // The title's bold markup needs this face; the fixture has installed only the regular one.
  std::filesystem::copy_file(kBuiltContent / "fonts" / "DejaVuSans-Bold.ttf", ContentDir() / "fonts" / "DejaVuSans-Bold.ttf");
  platform::Resources& content = Engine().Content();
  const auto sliced = [&](const std::string& sprite, const glm::vec2& at, const glm::vec2& size, float border, SceneObject* parent,
                          const platform::Color& colour = {1, 1, 1, 1}) -> Image& {
    Image& image = MakeImage(at, size, colour, parent);
    image.sprite.texture = content.LoadTexture("textures/ui/" + sprite);
    EXPECT_NE(image.sprite.texture, nullptr) << sprite;
    image.type = ImageType::Sliced;
    image.border = glm::vec4(border);
    image.pixelsPerUnit = 2.0f;
    return image;
  };
  // The same size as the picture drawn below. The panel leaves a margin of 10 on each side: 10 +
  // 460 + 10 = 480 and 10 + 340 + 10 = 360.
  Engine().Input().SetScreenSize({480, 360});
  Image& panel = sliced("panel", {10, 10}, {460, 340}, 40, nullptr);
  Image& header = sliced("panel_header", {0, 290}, {460, 50}, 28, &panel.Object());
  MakeText("<b>Settings</b>", {0, 0}, {460, 50}, 26, &header.Object()).color = {1, 1, 1, 1};
  int labels = 0;
  for (int i = 0; i < 12; ++i) {
    // Four columns and three rows: button 5 is in column 1 of row 1, at (130, 210). The top row
    // ends at 250 + 34 = 284, under the header at 290, so no button touches another widget's
    // place.
    const glm::vec2 at{20.0f + 110.0f * static_cast<float>(i % 4), 170.0f + 40.0f * static_cast<float>(i / 4)};
    // The two looks are mixed, and each button is followed by its own text. Drawn strictly one
    // after another, these alone would take 24 draw calls, so the limit of 10 below holds only if
    // widgets that share a picture or font are drawn together.
    Image& button = sliced(i % 3 == 0 ? "button_pressed" : "button", at, {100, 34}, 24, &panel.Object());
    MakeText("Level " + std::to_string(i + 1), {0, 0}, {100, 34}, 16, &button.Object()).color = {0.2f, 0.15f, 0.1f, 1};
    ++labels;
  }
  // A list in a scroll view's viewport: rows cut off at its edge.
  SceneObject& viewport = Place("Viewport", {20, 20}, {300, 140}, &panel.Object());
  viewport.AddComponent<platform::RectMask>();
  for (int i = 0; i < 5; ++i) {
    // The rows start at 110, 74, 38, 2 and -34 in a viewport 140 high. The first ends exactly at
    // its top; the last spans -34 to -4, wholly below its lower edge, where the mask lets nothing
    // show.
    Image& row = sliced("slider_track", {0, 110.0f - 36.0f * static_cast<float>(i)}, {300, 30}, 14, &viewport);
    MakeText("Row " + std::to_string(i), {0, 0}, {300, 30}, 16, &row.Object()).color = {0.2f, 0.15f, 0.1f, 1};
  }
  Image& close = MakeImage({420, 300}, {30, 30}, {1, 1, 1, 1}, &panel.Object());
  close.sprite.texture = content.LoadTexture("textures/ui/close");
  Step(1);

  const Pixels picture = Draw(480, 360);
  const auto& stats = renderer->LastFrameStats();
  // The panel, its header, the buttons of each look, the regular and bold text, the close
  // picture; and inside the viewport its rows and their text.
  EXPECT_LE(stats.widgetDrawCalls, 10) << stats.widgetQuads << " quads";
  // A lower bound of 198: nine pieces each for the panel, the header and the twelve buttons, and
  // at least six letters a label, as "Level 1" has six without its space. The title, the rows and
  // the close picture come on top. It keeps the draw call limit from passing because widgets are
  // missing.
  EXPECT_GT(stats.widgetQuads, 9 + 9 + 12 * 9 + 12 * 6);
  // The panel takes 460 * 340 = 156400 of the 172800 pixels, well over the half asked for, even
  // with its corners clear.
  EXPECT_GT(picture.CountUnlike({0, 0, 0, 255}), 480 * 360 / 2) << "the panel covers most of the picture";
  EXPECT_TRUE(platform::RenderScreenshot(*renderer, Engine(), 480, 360, MOSARO_BINARY_DIR "/gl_widgets_screen.png"));
}

}  // namespace
