#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "backend/gl_fixture.h"

namespace {

using testsupport::GlBoardTest;
using testsupport::GlTest;
using testsupport::Pixels;
using testsupport::Rgba;

// Towards the scene's light, as the lit shader has it.
const glm::vec3 kTowardsLight = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.45f));
constexpr float kTop = 0.47f;  // the top of a tile at y = 0

// A grey tile at the origin and a red one above it, towards the light, so that its shadow falls
// on the middle of the grey tile's top; the camera looks from behind, seeing both tops.
class GlShadowsTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    camera = &MakeCamera({0, 8, 6}, {0, 0, 0});
    MakeMesh("tile", shaded, {Coloured({0.8f, 0.8f, 0.8f, 1})});
    MakeMesh("tile", caster, {Coloured({0.8f, 0.2f, 0.2f, 1})});
  }

  Rgba ShadedTop(const Pixels& picture) const { return picture.At(camera->WorldToScreenPoint(shaded + glm::vec3(0, kTop, 0))); }
  Rgba CasterTop(const Pixels& picture) const { return picture.At(camera->WorldToScreenPoint(caster + glm::vec3(0, kTop, 0))); }

  const glm::vec3 shaded{0.0f};
  const glm::vec3 caster = kTowardsLight * (1.2f / kTowardsLight.y);
  platform::Camera* camera = nullptr;
};

TEST_F(GlShadowsTest, ATileBetweenTheLightAndAnotherTakesItsDiffuseLightOnly) {
  EXPECT_FALSE(renderer->Shadows());
  const Pixels off = Draw();
  renderer->SetShadows(true);
  const Pixels on = Draw();

  const Rgba litTop = ShadedTop(off);
  const Rgba shadowedTop = ShadedTop(on);
  EXPECT_LT(shadowedTop.Brightness(), litTop.Brightness() - 150);
  // Deep in the shadow only the ambient light is left: 0.8 of the colour times 0.5.
  EXPECT_NEAR(shadowedTop.r, 102, 3);
  EXPECT_NEAR(shadowedTop.g, 102, 3);
  // Nothing stands between the caster and the light: it does not shade itself.
  const Rgba casterOff = CasterTop(off);
  const Rgba casterOn = CasterTop(on);
  EXPECT_GT(casterOff.r, 150);
  EXPECT_EQ(casterOn.r, casterOff.r);
  EXPECT_EQ(casterOn.g, casterOff.g);

  // Turned off again, the picture is the unshadowed one.
  renderer->SetShadows(false);
  EXPECT_TRUE(Draw().rgba == off.rgba);
}

TEST_F(GlShadowsTest, WithoutInstancingTheShadowsAreTheSame) {
  renderer->SetShadows(true);
  const Pixels instanced = Draw();
  renderer->SetInstancing(false);
  const Pixels single = Draw();
  EXPECT_TRUE(single.rgba == instanced.rgba);
  EXPECT_NEAR(ShadedTop(single).r, 102, 3);
  EXPECT_EQ(renderer->LastFrameStats().shadowDrawCalls, 2);  // one per tile
}

TEST_F(GlBoardTest, ShadowedBoardsOfAnySizeTakeTheSameDrawCalls) {
  MakeCamera({0, 14, -26}, {0, 0, 0});
  renderer->SetShadows(true);
  Build(10, 10, 1);
  Draw();
  const auto hundred = renderer->LastFrameStats();
  boards.back()->Destroy();
  Build(10, 10, 10);
  const Pixels shadowed = Draw();
  const auto thousand = renderer->LastFrameStats();

  // The bodies and the faces, once into the shadow map and once into the picture.
  EXPECT_EQ(hundred.shadowDrawCalls, 2);
  EXPECT_EQ(thousand.shadowDrawCalls, 2);
  EXPECT_EQ(hundred.drawCalls, 4);
  EXPECT_EQ(thousand.drawCalls, 4);
  EXPECT_EQ(thousand.instances, 2000);

  // The stack shades its lower layers: the picture is darker than without shadows.
  renderer->SetShadows(false);
  const Pixels plain = Draw();
  EXPECT_EQ(renderer->LastFrameStats().shadowDrawCalls, 0);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);
  long shadowedSum = 0, plainSum = 0;
  for (size_t i = 0; i < plain.rgba.size(); ++i) {
    shadowedSum += shadowed.rgba[i];
    plainSum += plain.rgba[i];
  }
  EXPECT_LT(shadowedSum, plainSum);
}

}  // namespace
