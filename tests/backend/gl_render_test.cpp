#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "backend/gl_fixture.h"
#include "platform/storage/AtomicFile.h"

namespace {

using platform::Color;
using testsupport::GlBoardTest;
using testsupport::GlTest;
using testsupport::Pixels;
using testsupport::Rgba;

constexpr float kFront = -0.47f;  // the front of a tile at z = 0, towards a camera looking along +z

// The channel (0 red, 1 green, 2 blue) that stands out, or -1 when none does.
int Dominant(const Rgba& c) {
  const int v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    if (v[i] > 60 && v[i] > 3 * v[(i + 1) % 3] && v[i] > 3 * v[(i + 2) % 3]) return i;
  }
  return -1;
}

class GlTilesTest : public GlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlTilesTest, TilesShowTheirColoursWhereTheCameraSeesThem) {
  platform::Camera& camera = MakeCamera({0, 3, -9}, {0, 0, 0});
  camera.orthographic = GetParam();
  camera.orthographicSize = 2.0f;
  const Color colours[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.1f, 1}, {0.1f, 0.1f, 0.9f, 1}};
  for (int i = 0; i < 3; ++i) MakeMesh("tile", {1.5f * static_cast<float>(i - 1), 0, 0}, {Coloured(colours[i])});

  const Pixels picture = Draw();
  EXPECT_GT(picture.CountUnlike({0, 0, 0}), kWidth * kHeight / 20);
  EXPECT_EQ(picture.At(2, kHeight - 3).Brightness(), 0);  // the camera's background
  for (int i = 0; i < 3; ++i) {
    const float x = 1.5f * static_cast<float>(i - 1);
    const Rgba front = picture.At(camera.WorldToScreenPoint({x, 0, kFront}));
    const Rgba top = picture.At(camera.WorldToScreenPoint({x, 0.47f, 0}));
    EXPECT_EQ(Dominant(front), i) << "front of tile " << i << ": " << front.r << "," << front.g << "," << front.b;
    EXPECT_EQ(Dominant(top), i) << "top of tile " << i;
    // The light comes from above: the top is brighter than the front.
    EXPECT_GT(top.Brightness(), front.Brightness()) << "tile " << i;
  }
  // Between the tiles the background shows.
  EXPECT_EQ(picture.At(camera.WorldToScreenPoint({0.75f, 0, kFront})).Brightness(), 0);
}

INSTANTIATE_TEST_SUITE_P(GlProjections, GlTilesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST_F(GlBoardTest, BoardsOfAnySizeTakeTheSameDrawCalls) {
  MakeCamera({0, 14, -26}, {0, 0, 0});
  Build(10, 10, 1);
  Draw();
  const auto hundred = renderer->LastFrameStats();
  boards.back()->Destroy();
  Build(10, 10, 10);
  const Pixels instanced = Draw();
  const auto thousand = renderer->LastFrameStats();

  // One draw for the bodies, one for the faces: the faces differ only by their atlas cut.
  EXPECT_EQ(hundred.drawCalls, 2);
  EXPECT_EQ(thousand.drawCalls, 2);
  EXPECT_EQ(hundred.instances, 200);
  EXPECT_EQ(thousand.instances, 2000);

  // One renderer at a time: a draw per tile and slot, and the very same picture.
  renderer->SetInstancing(false);
  const Pixels reference = Draw();
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2000);
  EXPECT_EQ(renderer->LastFrameStats().instances, 2000);
  EXPECT_TRUE(reference.rgba == instanced.rgba);
  EXPECT_GT(instanced.CountUnlike({0, 0, 0}), kWidth * kHeight / 10);
}

TEST_F(GlTest, EmissionOfOwnMaterialCopiesLightsOnlyThatTile) {
  platform::Camera& camera = MakeCamera({0, 2, -9}, {0, 0, 0});
  auto shared = Coloured({0.5f, 0.5f, 0.5f, 1});
  platform::MeshRenderer* tiles[3];
  for (int i = 0; i < 3; ++i) tiles[i] = &MakeMesh("tile", {1.5f * static_cast<float>(i - 1), 0, 0}, {shared});
  auto brightness = [&](const Pixels& picture, int i) {
    return picture.At(camera.WorldToScreenPoint({1.5f * static_cast<float>(i - 1), 0, kFront})).Brightness();
  };
  const Pixels before = Draw();

  // Selected (0.3) and blocked (-0.5), written to the tiles' own copies as the game does.
  tiles[0]->Materials()[0]->SetFloat("_Bloom", 0.3f);
  tiles[2]->Materials()[0]->SetFloat("_Bloom", -0.5f);
  const Pixels after = Draw();
  EXPECT_GT(brightness(after, 0), brightness(before, 0) + 60);
  EXPECT_EQ(brightness(after, 1), brightness(before, 1));
  EXPECT_LT(brightness(after, 2), brightness(before, 2) - 60);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Bloom"), 0.0f);
  // Emission travels with each instance: the copies still share one draw.
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);

  // Putting the shared material back puts the unlit look back.
  tiles[0]->SetSharedMaterials({shared});
  EXPECT_EQ(brightness(Draw(), 0), brightness(before, 0));
}

TEST_F(GlTest, CamerasDrawInDepthOrderEachWithItsLayers) {
  const glm::vec3 eye{0, 2, -9};
  // Made first but drawn last: a camera over the scene, seeing only layer 8.
  platform::Camera& overlay = MakeCamera(eye, {0, 0, 0}, 1);
  overlay.cullingMask = 1u << 8;
  overlay.backgroundColor = {0, 0, 0, 0};
  platform::Camera& main = MakeCamera(eye, {0, 0, 0}, 0);
  main.cullingMask = 1u << 0;
  main.backgroundColor = {0.4f, 0.4f, 0.0f, 1};
  MakeMesh("tile", {-1, 0, 0}, {Coloured({0.1f, 0.9f, 0.1f, 1})});
  MakeMesh("tile", {1, 0, 0}, {Coloured({0.1f, 0.1f, 0.9f, 1})}).Object().SetLayer(8);
  const glm::vec3 left = main.WorldToScreenPoint({-1, 0, kFront});
  const glm::vec3 right = main.WorldToScreenPoint({1, 0, kFront});

  Pixels picture = Draw();
  EXPECT_EQ(Dominant(picture.At(left)), 1);
  EXPECT_EQ(Dominant(picture.At(right)), 2);
  EXPECT_NEAR(picture.At(2, 2).r, 102, 2);

  // An opaque background on the later camera covers what the first one drew.
  overlay.backgroundColor = {0.0f, 0.0f, 0.0f, 1};
  picture = Draw();
  EXPECT_EQ(picture.At(left).Brightness(), 0);
  EXPECT_EQ(Dominant(picture.At(right)), 2);

  // Without the overlay camera nothing draws layer 8.
  overlay.SetEnabled(false);
  picture = Draw();
  EXPECT_EQ(Dominant(picture.At(left)), 1);
  EXPECT_NEAR(picture.At(right).r, 102, 2);
  EXPECT_NEAR(picture.At(right).b, 0, 2);
}

TEST_F(GlTest, FallbacksForUnknownShadersMeshesAndMissingTextures) {
  platform::Camera& camera = MakeCamera({0, 0, -9}, {0, 0, 0});
  auto known = Coloured({0.8f, 0.8f, 0.8f, 1});
  auto unknown = Coloured({0.8f, 0.8f, 0.8f, 1});
  unknown->SetShader("Legacy/Shiny");
  auto missing = Coloured({0.8f, 0.8f, 0.8f, 1});
  auto gone = std::make_shared<platform::Texture>("gone", 64, 64);
  gone->SetPath((ContentDir() / "textures" / "gone.png").string());
  missing->SetTexture("_MainTex", gone);
  MakeMesh("tile", {-1.5f, 0, 0}, {known});
  MakeMesh("tile", {0, 0, 0}, {unknown});
  MakeMesh("tile", {1.5f, 0, 0}, {missing});
  MakeMesh("teapot", {0, 1.5f, 0}, {known});

  Draw();
  const Pixels picture = Draw();
  const Rgba reference = picture.At(camera.WorldToScreenPoint({-1.5f, 0, kFront}));
  EXPECT_GT(reference.Brightness(), 300);
  for (float x : {0.0f, 1.5f}) {
    const Rgba c = picture.At(camera.WorldToScreenPoint({x, 0, kFront}));
    EXPECT_EQ(std::tie(c.r, c.g, c.b), std::tie(reference.r, reference.g, reference.b)) << "tile at " << x;
  }
  EXPECT_EQ(picture.At(camera.WorldToScreenPoint({0, 1.5f, kFront})).Brightness(), 0);
  EXPECT_EQ(log.Count("Shader 'Legacy/Shiny' is not known"), 1u);
  EXPECT_EQ(log.Count("Mesh 'teapot' is not known"), 1u);
  EXPECT_EQ(log.Count("gone.png' cannot be read"), 1u);
}

class GlSamplesTest : public GlTest, public ::testing::WithParamInterface<int> {};

TEST_P(GlSamplesTest, MultisamplingSoftensSlantedEdges) {
  platform::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
  camera.orthographic = true;
  camera.orthographicSize = 1.0f;
  MakeMesh("cube", {0, 0, 0}, {Coloured({1, 1, 1, 1})}).Object().SetLocalEulerAngles({0, 0, 25});
  renderer->SetSamples(GetParam());
  const Pixels picture = Draw();
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba c = picture.At(x, y);
      colours.insert({c.r, c.g, c.b});
    }
  }
  // The flat front and the background, and in between only where edges are multisampled.
  if (GetParam() == 0) {
    EXPECT_EQ(colours.size(), 2u);
  } else {
    EXPECT_GT(colours.size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(GlSampleCounts, GlSamplesTest, ::testing::Values(0, 2, 4));

// A 4 × 4 picture of 2 × 2 blocks, bottom row first: blue, white / red, green.
std::shared_ptr<const platform::Texture> FourColours(platform::Engine& engine, const std::filesystem::path& content) {
  const uint8_t blocks[4][4] = {{0, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), blocks[(y / 2) * 2 + x / 2], blocks[(y / 2) * 2 + x / 2] + 4);
  }
  EXPECT_TRUE(platform::WritePng((content / "textures" / "four.png").string(), 4, 4, rgba));
  return engine.Content().LoadTexture("textures/four");
}

struct SpriteCase {
  const char* name;
  glm::vec2 rectPosition;
  glm::vec2 rectSize;
  bool flipX;
  bool flipY;
  int bottomLeft;  // dominant channel seen in the bottom-left quarter of the sprite (3: white)
  int topRight;
};

class GlSpriteTest : public GlTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(GlSpriteTest, SpritesShowTheirRectangleFlipped) {
  const SpriteCase& c = GetParam();
  platform::Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
  auto& object = World().CreateObject("Picture");
  object.SetLocalScale(glm::vec3(50.0f));  // a texture pixel is half a unit
  auto& sprite = object.AddComponent<platform::SpriteRenderer>();
  sprite.sprite = {FourColours(Engine(), ContentDir()), c.rectPosition, c.rectSize};
  sprite.flipX = c.flipX;
  sprite.flipY = c.flipY;
  const Pixels picture = Draw();
  const glm::vec2 quarter = c.rectSize / 8.0f;
  auto seen = [&](const glm::vec2& at) {
    const Rgba p = picture.At(camera.WorldToScreenPoint({at.x, at.y, 0}));
    return p.r > 240 && p.g > 240 && p.b > 240 ? 3 : Dominant(p);
  };
  EXPECT_EQ(seen(-quarter), c.bottomLeft);
  EXPECT_EQ(seen(quarter), c.topRight);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(GlSprites, GlSpriteTest,
                         ::testing::Values(SpriteCase{"Whole", {0, 0}, {4, 4}, false, false, 2, 1},
                                           SpriteCase{"FlipX", {0, 0}, {4, 4}, true, false, 3, 0},
                                           SpriteCase{"FlipY", {0, 0}, {4, 4}, false, true, 0, 3},
                                           SpriteCase{"FlipBoth", {0, 0}, {4, 4}, true, true, 1, 2},
                                           SpriteCase{"RightColumn", {2, 0}, {2, 4}, false, false, 3, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GlTest, TranslucentSpritesBlendBackToFrontOverTheTiles) {
  platform::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
  const std::vector<uint8_t> white(4 * 4 * 4, 255);
  ASSERT_TRUE(platform::WritePng((ContentDir() / "textures" / "white.png").string(), 4, 4, white));
  const auto texture = Engine().Content().LoadTexture("textures/white");
  // Made nearest first, so the scene's order is the wrong one for blending.
  auto picture = [&](float z, const Color& colour) {
    auto& object = World().CreateObject("Picture");
    object.SetPosition({0, 0, z});
    object.SetLocalScale(glm::vec3(50.0f));  // 2 × 2 units
    auto& sprite = object.AddComponent<platform::SpriteRenderer>();
    sprite.sprite.texture = texture;
    sprite.color = colour;
  };
  picture(-1.0f, {0, 0, 1, 0.5f});
  picture(0.0f, {1, 0, 0, 0.5f});
  // An opaque tile behind both on the right; the pictures do not hide it in the depth buffer.
  MakeMesh("tile", {1.2f, 0, 2.0f}, {Coloured({0, 1, 0, 1})});
  const Pixels shot = Draw();

  // Red over black, then blue over that.
  const Rgba middle = shot.At(camera.WorldToScreenPoint({-0.5f, 0, -1}));
  EXPECT_NEAR(middle.r, 64, 3);
  EXPECT_NEAR(middle.g, 0, 3);
  EXPECT_NEAR(middle.b, 128, 3);
  const Rgba overTile = shot.At(camera.WorldToScreenPoint({0.8f, 0, -1}));
  EXPECT_GT(overTile.g, 30);
  EXPECT_GT(overTile.b, 100);
  // Both pictures share a texture: one draw for them, one for the tile.
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);
}

}  // namespace
