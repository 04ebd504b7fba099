#pragma once
// Drawing tests: the test engine plus an OpenGL context on a hidden window (one per test
// program) and a renderer drawing offscreen at a small size. Tests skip without a display.
//
//   Camera& camera = MakeCamera({0, 3, -8}, {0, 0, 0});
//   Pixels picture = Draw();
//   EXPECT_GT(picture.At(camera.WorldToScreenPoint(p)).r, 200);
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/GemTileInfo.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "board/Xml/LevelInfoParser.h"
#include "platform/backend/sdl/GlContext.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace testsupport {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  int Brightness() const { return r + g + b; }
};

// A picture read back from the renderer: bottom row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Rgba At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // At a screen point (pixels from the bottom-left corner, as the camera gives them).
  Rgba At(const glm::vec3& screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  // How many pixels differ from the colour by more than a little.
  int CountUnlike(const Rgba& colour) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgba p = At(x, y);
        if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) > 12) ++count;
      }
    }
    return count;
  }
};

// The one context of the test program, made on first use and ended after the last test.
inline std::unique_ptr<platform::GlContext>& SharedContext() {
  static std::unique_ptr<platform::GlContext> context;
  return context;
}

class GlContextEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { SharedContext().reset(); }
};

// None without a display: the test run gives these tests one with xvfb-run (see
// tests/CMakeLists.txt), where the drivers' own leaks are not reported.
inline platform::GlContext* TestContext() {
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (std::getenv("DISPLAY")) SharedContext() = platform::GlContext::CreateHidden();
    ::testing::AddGlobalTestEnvironment(new GlContextEnvironment);
  }
  return SharedContext().get();
}

class GlTest : public EngineTest {
 protected:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 144;

  void SetUp() override {
    if (!TestContext()) GTEST_SKIP() << "needs a display with OpenGL 3.3 (the test run gives it one with xvfb-run)";
    TestContext()->MakeCurrent();
    renderer = std::make_unique<platform::GlRenderer>();
    Engine().Input().SetScreenSize({kWidth, kHeight});
  }
  void TearDown() override { renderer.reset(); }

  // A perspective camera at eye looking at target.
  platform::Camera& MakeCamera(const glm::vec3& eye, const glm::vec3& target, int depth = 0) {
    auto& object = World().CreateObject("Camera");
    object.SetPosition(eye);
    object.SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 40.0f;
    camera.depth = depth;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return camera;
  }

  static platform::MaterialPtr Coloured(const platform::Color& colour) {
    auto material = std::make_shared<platform::Material>("Custom/BloomedDiffuse");
    material->SetColor("_Color", colour);
    material->SetFloat("_Bloom", 0.0f);
    return material;
  }

  // A mesh renderer on its own object.
  platform::MeshRenderer& MakeMesh(const std::string& mesh, const glm::vec3& at, std::vector<platform::MaterialPtr> materials) {
    auto& object = World().CreateObject(mesh);
    object.SetPosition(at);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetSlotCount(static_cast<int>(materials.size()));
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
  }

  Pixels Draw(int width = kWidth, int height = kHeight) {
    renderer->RenderOffscreen(Engine(), width, height);
    return Pixels{width, height, renderer->ReadPixels(width, height)};
  }

  std::unique_ptr<platform::GlRenderer> renderer;
};

// A picture atlas of 8 × 7 faces: each face a light card with a coloured disc and a border in
// the colour of its face id, entry 48 the body's ivory. The cells are painted where the atlas
// materials read them (through their offset and scale), so every face shows upright.
inline std::vector<uint8_t> TestAtlas(int cell) {
  namespace M = Velonti::Mosaro;
  const int width = cell * 8;
  const int height = cell * 7;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  const glm::vec3 palette[] = {{0.85f, 0.15f, 0.15f}, {0.1f, 0.55f, 0.2f}, {0.15f, 0.3f, 0.8f}, {0.9f, 0.6f, 0.05f},
                               {0.55f, 0.2f, 0.7f},   {0.05f, 0.6f, 0.65f}, {0.9f, 0.35f, 0.55f}, {0.3f, 0.3f, 0.3f}};
  for (int face = 0; face < 56; ++face) {
    const glm::vec2 offset = M::TileImagedStyle::AtlasOffset(face);
    const glm::vec2 scale = M::TileImagedStyle::AtlasScale();
    const glm::vec3 colour = palette[face % 8];
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Texture coordinates of the pixel centre (bottom row first), also one turn around.
        const glm::vec2 t((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        for (float wrap : {0.0f, -1.0f, 1.0f}) {
          const glm::vec2 uv = (t + glm::vec2(0.0f, wrap) - offset) / scale;
          if (uv.x < 0.0f || uv.x >= 1.0f || uv.y < 0.0f || uv.y >= 1.0f) continue;
          glm::vec3 c;
          if (face == 48) {
            c = glm::vec3(0.93f, 0.88f, 0.76f) * (0.92f + 0.08f * uv.y);
          } else {
            const glm::vec2 d = uv - glm::vec2(0.5f, 0.55f);
            const float r = glm::length(d);
            const bool border = uv.x < 0.06f || uv.x > 0.94f || uv.y < 0.06f || uv.y > 0.94f;
            // A disc with a notch at its top, so an upside-down face would show.
            const bool notch = d.y > 0.12f && std::abs(d.x) < 0.06f;
            c = border ? colour * 0.8f : (r < 0.3f && !notch) ? colour : glm::vec3(0.97f, 0.95f, 0.9f);
            // The face id's row as bars under the disc.
            if (uv.y > 0.1f && uv.y < 0.18f && uv.x > 0.2f && uv.x < 0.2f + 0.08f * static_cast<float>(face / 8 + 1)) {
              c = colour * 0.7f;
            }
          }
          const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
          rgba[i] = static_cast<uint8_t>(c.r * 255.0f);
          rgba[i + 1] = static_cast<uint8_t>(c.g * 255.0f);
          rgba[i + 2] = static_cast<uint8_t>(c.b * 255.0f);
        }
      }
    }
  }
  return rgba;
}

// A board of picture tiles built by the game's builder from a level of rows × columns × layers.
class GlBoardTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    namespace M = Velonti::Mosaro;
    M::RegisterTileTemplates(Engine().Content());
    const int cell = 64;
    ASSERT_TRUE(platform::WritePng((ContentDir() / "textures" / "atlas.png").string(), cell * 8, cell * 7, TestAtlas(cell)));
    main.tileTexture.Set(Engine().Content().LoadTexture("textures/atlas"));
    styles.MainStyle.Set(&main);
    styles.SpecialTimeTileInfo.Set(&time);
    styles.SpecialWildTileInfo.Set(&wild);
    styles.SpecialGemTileInfo.Set(&gem);
    prepared[M::StyleKey(main)] = main.GetStyleMaterials(Engine().World());
  }
  void TearDown() override {
    for (auto& board : boards) board->Destroy();
    boards.clear();
    GlTest::TearDown();
  }

  // Faces are dealt in fours, in order of their ids from 0 to 47.
  Velonti::Mosaro::TilesGroup& Build(int columns, int rows, int layers) {
    std::string xml = "<LevelsInfo><Levels Id=\"b\" Rotation=\"-45\"><TileStructure>";
    for (int l = 0; l < layers; ++l) {
      xml += "<Layers>";
      for (int r = 0; r < rows; ++r) xml += "<Rows>" + std::string(static_cast<size_t>(columns), '1') + "</Rows>";
      xml += "</Layers>";
    }
    xml += "</TileStructure><TileImages>";
    const int tiles = columns * rows * layers;
    for (int dealt = 0, face = 0; dealt < tiles; dealt += 4, face = (face + 1) % 48) {
      xml += "<Tile Count=\"" + std::to_string(std::min(4, tiles - dealt)) + "\" Url=\"" + std::to_string(face) + "\"/>";
    }
    xml += "</TileImages></Levels></LevelsInfo>";
    const auto catalogue = Velonti::Mosaro::Xml::LevelInfoParser::ParseLevelsInfo(xml);
    Velonti::Mosaro::TilesBuilder builder(root, styles, prepared, false);
    boards.push_back(builder.BuildLevel(0.0f, &catalogue.Levels.at(0), nullptr));
    return *boards.back();
  }

  Velonti::Mosaro::TileImagedStyle main;
  Velonti::Mosaro::TimeTileInfo time;
  Velonti::Mosaro::WildTileInfo wild;
  Velonti::Mosaro::GemTileInfo gem;
  Velonti::Mosaro::TileStyleSet styles;
  Velonti::Mosaro::ReservedMaterialsMap prepared;
  platform::SceneObject& root = World().CreateObject("TilesRoot");
  std::vector<std::unique_ptr<Velonti::Mosaro::TilesGroup>> boards;
};

}  // namespace testsupport
