/*
 * Checks how particle systems reach the picture: their colours, their draw calls and how tiles in
 * front or behind affect them. The clouds stand still and outlive the test, so fixed points can be
 * sampled. Each test builds its clouds, steps the engine once so that they emit, and only then
 * draws and reads pixels and frame statistics.
 */
#include <gtest/gtest.h>

#include "backend/gl_fixture.h"
#include "platform/render/ParticleSystem.h"

namespace {

using platform::ParticleSystem;
using testsupport::GlTest;
using testsupport::Pixels;
using testsupport::Rgba;

class GlParticlesTest : public GlTest {
 protected:
  // A still cloud of particles of one colour around a point.
  ParticleSystem& Cloud(const glm::vec3& at, const platform::Color& colour, int count = 150) {
    auto& object = World().CreateObject("Cloud");
    object.SetPosition(at);
    auto& system = object.AddComponent<ParticleSystem>();
    // No steady emission: the burst at time zero is the only source, which makes the particle
    // count exact.
    system.rate = 0.0f;
    system.duration = 10.0f;
    system.bursts = {{0.0f, count}};
    system.shapeRadius = 0.4f;
    system.startSpeed = {0.0f, 0.0f};
    // Far longer than the tests run, so no particle expires before the picture is taken.
    system.startLifetime = {100.0f, 100.0f};
    system.startSize = {0.25f, 0.25f};
    system.startColors = {colour};
    return system;
  }
};

TEST_F(GlParticlesTest, SystemsShowTheirColoursWithOneDrawCallEach) {
  platform::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
  Cloud({-1.2f, 0, 0}, {1.0f, 0.1f, 0.0f, 1.0f}, 60);
  ParticleSystem& green = Cloud({1.2f, 0, 0}, {0.1f, 1.0f, 0.2f, 1.0f}, 90);
  // Set before the first step; the other cloud keeps the default blend, so the two differ in
  // blending as well as colour.
  green.blend = platform::ParticleBlend::Alpha;
  Step(1);

  const Pixels picture = Draw();
  const auto& stats = renderer->LastFrameStats();
  EXPECT_EQ(stats.particleDrawCalls, 2);
  EXPECT_EQ(stats.drawCalls, 2);  // nothing else in the scene
  EXPECT_EQ(stats.particles, 60 + 90);
  const Rgba left = picture.At(camera.WorldToScreenPoint({-1.2f, 0, 0}));
  const Rgba right = picture.At(camera.WorldToScreenPoint({1.2f, 0, 0}));
  EXPECT_GT(left.r, 150) << left.r << "," << left.g << "," << left.b;
  EXPECT_GT(left.r, 2 * left.b);
  EXPECT_GT(right.g, 150) << right.r << "," << right.g << "," << right.b;
  EXPECT_GT(right.g, 2 * right.r);
  EXPECT_EQ(picture.At(2, kHeight - 3).Brightness(), 0);  // the background between and around
  EXPECT_EQ(picture.At(camera.WorldToScreenPoint({0, 1.6f, 0})).Brightness(), 0);

  // Empty and disabled systems draw nothing.
  green.Clear();
  // The burst at time zero has already fired, so this step does not refill the cleared system and
  // only the red cloud is left to draw.
  Step(1);
  Draw();
  EXPECT_EQ(renderer->LastFrameStats().particleDrawCalls, 1);
}

TEST_F(GlParticlesTest, ParticlesAreHiddenBehindTilesAndDrawnOverWhatIsBehind) {
  platform::Camera& camera = MakeCamera({0, 0, -6}, {0, 0, 0});
  Cloud({0, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f});
  // A blue tile in front of the cloud's left half, another behind its right half.
  MakeMesh("tile", {-0.6f, 0, -1.5f}, {Coloured({0.1f, 0.1f, 0.9f, 1})});
  MakeMesh("tile", {0.6f, 0, 1.5f}, {Coloured({0.1f, 0.1f, 0.9f, 1})});
  Step(1);
  const Pixels picture = Draw();
  EXPECT_EQ(renderer->LastFrameStats().particleDrawCalls, 1);

  // The near tile's front face lies at z = -1.5 - 0.47 = -1.97.
  const Rgba front = picture.At(camera.WorldToScreenPoint({-0.45f, 0, -1.97f}));
  // A point inside the cloud's 0.4 radius, right of centre where the blue tile is the farther one.
  // Red above 150 must come from the particles, as the tile's own red is only 0.1.
  const Rgba behind = picture.At(camera.WorldToScreenPoint({0.25f, 0, 0}));
  EXPECT_LT(front.r, 60) << "the tile in front hides the sparks: " << front.r << "," << front.g << "," << front.b;
  EXPECT_GT(front.b, 100);
  EXPECT_GT(behind.r, 150) << "the sparks show over the tile behind: " << behind.r << "," << behind.g << "," << behind.b;
}

}  // namespace
