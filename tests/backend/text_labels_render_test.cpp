// Text labels drawn in the scene: glyph quads in the label's plane, in its colour, hidden by the
// tiles in front of them, one draw call per font.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "backend/gl_fixture.h"
#include "board/TileTemplates.h"
#include "platform/render/TextLabel.h"

namespace {

using platform::TextLabel;
using testsupport::GlTest;
using testsupport::Pixels;
using testsupport::Rgba;

const std::filesystem::path kBuiltFonts = std::filesystem::path(MOSARO_BINARY_DIR) / "content" / "fonts";

// Where a picture has pixels of some kind, and the box around them.
struct Ink {
  int count = 0;
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;

  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
  glm::vec2 Middle() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
};

Ink Find(const Pixels& picture, const std::function<bool(const Rgba&)>& kind, int x0 = 0, int y0 = 0, int x1 = 1 << 20,
         int y1 = 1 << 20) {
  Ink ink;
  for (int y = std::max(y0, 0); y < std::min(y1, picture.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, picture.width); ++x) {
      if (!kind(picture.At(x, y))) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

bool Lit(const Rgba& p) { return p.Brightness() > 45; }
bool Reddish(const Rgba& p) { return p.r > 40 && p.g * 4 < p.r && p.b * 4 < p.r; }
bool Greenish(const Rgba& p) { return p.g > 60 && p.g > p.r + 40 && p.g > p.b + 40; }

// An "L" drawn at this spot with this line height on screen, upright and not mirrored: its
// stroke on the left, its foot at the bottom, nothing at its top right.
void ExpectUprightL(const Pixels& picture, const std::function<bool(const Rgba&)>& kind, const glm::vec3& middle,
                    float lineHeight) {
  const Ink all = Find(picture, kind);
  ASSERT_GT(all.count, 0) << "no text drawn";
  // The capital's height is about 0.63 of the line height.
  EXPECT_GT(all.Height(), 0.5f * lineHeight) << all.Height() << " of " << lineHeight;
  EXPECT_LT(all.Height(), 0.75f * lineHeight) << all.Height() << " of " << lineHeight;
  EXPECT_NEAR(all.Middle().x, middle.x, 4.0f);
  EXPECT_NEAR(all.Middle().y, middle.y, 4.0f);
  const int midX = (all.minX + all.maxX) / 2;
  const int midY = (all.minY + all.maxY) / 2;
  EXPECT_GT(Find(picture, kind, all.minX, midY + 1, midX, all.maxY + 1).count, 0) << "the stroke's top left";
  EXPECT_EQ(Find(picture, kind, midX + 1, midY + 1, all.maxX + 1, all.maxY + 1).count, 0) << "top right: mirrored or upside down";
  EXPECT_GT(Find(picture, kind, midX + 1, all.minY, all.maxX + 1, midY + 1).count, 0) << "the foot's bottom right";
}

class GlTextLabelsTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    InstallFont("DejaVuSans.ttf");
  }

  // A font of the built content copied into the test's content folder under a name.
  void InstallFont(const std::string& as, const std::string& source = "DejaVuSans.ttf") {
    std::filesystem::create_directories(ContentDir() / "fonts");
    std::filesystem::copy_file(kBuiltFonts / source, ContentDir() / "fonts" / as,
                               std::filesystem::copy_options::overwrite_existing);
  }

  TextLabel& Label(const std::string& text, const glm::vec3& at, const platform::Color& colour, float size = 1.0f,
                   const std::string& font = "") {
    auto& object = World().CreateObject("Label");
    object.SetPosition(at);
    auto& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontPath = font;
    label.size = size;
    label.color = colour;
    return label;
  }

  // The label's line height on screen.
  static float LineHeightOnScreen(const platform::Camera& camera, const TextLabel& label) {
    const glm::vec3 at = label.Object().Position();
    const glm::vec3 up = label.Object().Rotation() * glm::vec3(0, label.size * 0.5f, 0);
    return glm::length(camera.WorldToScreenPoint(at + up) - camera.WorldToScreenPoint(at - up));
  }

  void Look(platform::Camera& camera, const glm::vec3& eye, const glm::vec3& target) {
    camera.Object().SetPosition(eye);
    camera.Object().SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
  }
};

TEST_F(GlTextLabelsTest, LabelShowsItsColourWhereItsTextIsReadingAlongItsObjectsAxes) {
  platform::Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
  TextLabel& label = Label("L", {0.3f, -0.2f, 0}, {1.0f, 0.0f, 0.0f, 1.0f});
  const glm::vec3 at = label.Object().Position();
  struct Case {
    const char* name;
    glm::quat rotation;
    glm::vec3 eye;
    bool seen;
  };
  const Case cases[] = {
      {"facing the camera", glm::quat(1, 0, 0, 0), {0, 0, -4}, true},
      {"turned to face -x", glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {-4, 0, 0}, true},
      {"seen from behind", glm::quat(1, 0, 0, 0), {0, 0, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label.Object().SetRotation(c.rotation);
    Look(camera, at + c.eye, at);
    Step(1);
    const Pixels picture = Draw();
    EXPECT_EQ(renderer->LastFrameStats().textDrawCalls, 1);
    EXPECT_EQ(renderer->LastFrameStats().glyphs, 1);
    const Ink lit = Find(picture, Lit);
    if (!c.seen) {
      EXPECT_EQ(lit.count, 0) << "text is one-sided";
      continue;
    }
    // Only the text's colour, and only where the letter is.
    EXPECT_EQ(Find(picture, [](const Rgba& p) { return Lit(p) && !Reddish(p); }).count, 0);
    ExpectUprightL(picture, Reddish, camera.WorldToScreenPoint(at), LineHeightOnScreen(camera, label));
  }

  // Twice the size, twice as tall.
  label.Object().SetRotation(glm::quat(1, 0, 0, 0));
  Look(camera, at + glm::vec3(0, 0, -4), at);
  Step(1);
  const int small = Find(Draw(), Reddish).Height();
  label.size = 2.0f;
  const int large = Find(Draw(), Reddish).Height();
  EXPECT_NEAR(large, 2 * small, 3);

  // Disabled labels and empty texts draw nothing.
  label.SetEnabled(false);
  EXPECT_EQ(Find(Draw(), Lit).count, 0);
  label.SetEnabled(true);
  label.text.clear();
  EXPECT_EQ(Find(Draw(), Lit).count, 0);
  EXPECT_EQ(renderer->LastFrameStats().textDrawCalls, 0);
}

// The time tile of the game: its countdown sits on the face the camera sees first, reads left
// to right, and is dark on the light tile; a label behind a tile is hidden by it.
TEST_F(GlTextLabelsTest, TimeTileLabelShowsOnItsFrontFaceAndTilesHideLabelsBehindThem) {
  platform::Camera& camera = MakeCamera({0, 0.5f, -2}, {0, 0, 0});
  Velonti::Mosaro::RegisterTileTemplates(Engine().Content());
  platform::SceneObject& tile = Engine().Content().LoadTemplate("Tiles/TimeTile")->Instantiate(World());
  TextLabel* time = tile.GetComponentInChildren<TextLabel>(true);
  ASSERT_NE(time, nullptr);
  time->text = "L";
  Label("88", {0, 0, 0.6f}, {0.1f, 1.0f, 0.1f, 1.0f}, 0.3f);
  auto* mesh = tile.GetComponentInChildren<platform::MeshRenderer>(true);
  ASSERT_NE(mesh, nullptr);
  Step(1);

  // Without the tile's body the label behind shows.
  mesh->SetEnabled(false);
  EXPECT_GT(Find(Draw(), Greenish).count, 10);

  mesh->SetEnabled(true);
  const Pixels picture = Draw();
  EXPECT_EQ(Find(picture, Greenish).count, 0) << "the tile hides the label behind it";
  EXPECT_EQ(renderer->LastFrameStats().textDrawCalls, 1);
  EXPECT_EQ(renderer->LastFrameStats().glyphs, 1 + 2);
  // Dark text on the light face, in the label's colour.
  const glm::vec3 face = camera.WorldToScreenPoint(time->Object().Position());
  const Rgba light = picture.At(face + glm::vec3(0, 0.35f * LineHeightOnScreen(camera, *time) * 2.0f, 0));
  EXPECT_GT(light.Brightness(), 400) << light.r << "," << light.g << "," << light.b;
  const platform::Color ink = time->color;
  EXPECT_LT(ink.r + ink.g + ink.b, 1.2f) << "dark text";
  const auto dark = [&](const Rgba& p) {
    return std::abs(p.r - ink.r * 255) + std::abs(p.g - ink.g * 255) + std::abs(p.b - ink.b * 255) < 60;
  };
  ExpectUprightL(picture, dark, face, LineHeightOnScreen(camera, *time));

  // The label's pixels lie on the tile's face.
  const Ink text = Find(picture, dark);
  const glm::vec3 faceLeft = camera.WorldToScreenPoint({-0.38f, 0, -0.47f});
  const glm::vec3 faceRight = camera.WorldToScreenPoint({0.38f, 0, -0.47f});
  EXPECT_GT(text.minX, faceLeft.x);
  EXPECT_LT(text.maxX, faceRight.x);

  // The countdown as the game shows it, for a look.
  time->text = "1:05";
  Look(camera, {-1.2f, 2.4f, -4.2f}, {0, 0, 0});
  camera.backgroundColor = {0.16f, 0.2f, 0.27f, 1};
  Engine().Input().SetScreenSize({480, 360});
  EXPECT_TRUE(platform::RenderScreenshot(*renderer, Engine(), 480, 360, MOSARO_BINARY_DIR "/gl_time_tile_label.png"));
}

TEST_F(GlTextLabelsTest, LabelsOfOneFontTakeOneDrawCallWhateverTheirNumberSizeAndDistance) {
  InstallFont("DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf");
  MakeCamera({0, 0, -8}, {0, 0, 0});
  int glyphs = 0;
  // The regular font named three ways, on the left; the bold one on the right.
  const char* regular[] = {"", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans"};
  for (int i = 0; i < 36; ++i) {
    const std::string text = "0:" + std::to_string(10 + i);
    const float size = 0.15f + 0.05f * static_cast<float>(i % 4);
    Label(text, {-2.5f + 0.4f * static_cast<float>(i % 6), -1.5f + 0.5f * static_cast<float>(i / 6), static_cast<float>(i % 5)},
          {1, 1, 1, 1}, size, regular[i % 3]);
    glyphs += 4;
  }
  for (int i = 0; i < 12; ++i) {
    Label("A B", {1.5f + 0.5f * static_cast<float>(i % 3), -1.5f + 0.6f * static_cast<float>(i / 3), 0}, {1, 1, 1, 1}, 0.25f,
          "fonts/DejaVuSans-Bold.ttf");
    glyphs += 2;  // a space has no quad
  }
  Step(1);
  const Pixels picture = Draw();
  const auto& stats = renderer->LastFrameStats();
  EXPECT_EQ(stats.textDrawCalls, 2);
  EXPECT_EQ(stats.drawCalls, 2);  // nothing else in the scene
  EXPECT_EQ(stats.glyphs, glyphs);
  EXPECT_GT(Find(picture, Lit, 0, 0, kWidth / 2, kHeight).count, 50);
  EXPECT_GT(Find(picture, Lit, kWidth / 2 + 20, 0, kWidth, kHeight).count, 50);
}

// Laying out a later label may grow the font's atlas, which moves the glyphs of the labels laid
// out before it: they still show their own letters.
TEST_F(GlTextLabelsTest, LabelsLaidOutBeforeTheAtlasGrowsKeepTheirGlyphs) {
  platform::Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
  TextLabel& first = Label("L", {0, 0, 0}, {1, 0, 0, 1});
  // Off screen, large: its glyphs need more room than the first atlas has.
  Label("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", {40, 0, 0}, {0, 1, 0, 1}, 3.0f);
  Step(1);
  ExpectUprightL(Draw(), Reddish, camera.WorldToScreenPoint({0, 0, 0}), LineHeightOnScreen(camera, first));
}

TEST_F(GlTextLabelsTest, FontsThatCannotBeHadAreReportedOnceAndTheirLabelsSkipped) {
  std::filesystem::remove(ContentDir() / "fonts" / "DejaVuSans.ttf");
  InstallFont("Good.ttf");
  WriteContent("fonts/Broken.ttf", "not a font at all");
  platform::Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
  const TextLabel& good = Label("L", {-0.9f, 0, 0}, {1, 0, 0, 1}, 1.0f, "fonts/Good.ttf");
  struct Case {
    const char* font;
    const char* logged;
  };
  const Case cases[] = {
      {"fonts/Broken.ttf", "Broken.ttf' cannot be read"},
      {"fonts/Missing.ttf", "Font 'fonts/Missing.ttf' was not found in the content"},
      {"", "Font 'fonts/DejaVuSans.ttf' was not found in the content"},  // the default one
      {"../outside.ttf", "Font '../outside.ttf' was not found in the content"},
  };
  for (const Case& c : cases) Label("L", {0.9f, 0, 0}, {0, 1, 0, 1}, 1.0f, c.font);
  Step(1);
  Draw();
  const Pixels picture = Draw();
  EXPECT_EQ(renderer->LastFrameStats().textDrawCalls, 1);
  EXPECT_EQ(Find(picture, Greenish).count, 0);
  ExpectUprightL(picture, Reddish, camera.WorldToScreenPoint(good.Object().Position()), LineHeightOnScreen(camera, good));
  for (const Case& c : cases) {
    EXPECT_EQ(log.Count(c.logged), 1u) << c.font;
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, c.logged)) << c.font;
  }
}

// Text lying right on a face, far away and seen at a slant (where depth is least precise),
// shows as whole as text floating just in front of it.
TEST_F(GlTextLabelsTest, TextLyingOnAFaceDoesNotFightWithIt) {
  MakeCamera({-12, 9, -40}, {0, 0, -5});
  auto& cube = MakeMesh("cube", {0, 0, 0}, {Coloured({1, 1, 1, 1})});
  cube.Object().SetLocalScale({10, 10, 10});
  TextLabel& label = Label("HHHH", {0, 0, -5.05f}, {1, 0, 0, 1}, 3.0f);
  const auto red = [](const Rgba& c) { return c.r > 150 && c.g < 60 && c.b < 60; };
  Step(1);
  const int floating = Find(Draw(2 * kWidth, 2 * kHeight), red).count;
  ASSERT_GT(floating, 100);
  label.Object().SetPosition({0, 0, -5});
  EXPECT_GT(Find(Draw(2 * kWidth, 2 * kHeight), red).count, floating * 9 / 10) << floating;
}

}  // namespace
