/*
 * Drives particle systems frame by frame through the engine fixture and checks how many particles
 * there are, where they are and how they look. The first tests set up a system in code and cover
 * emission, bursts, lifetime, the cone and repeatability. The later ones go through content: a
 * JSON template is written, loaded and instantiated, or spawned from a pool, by way of the
 * registered builder, which must be in place before a template is loaded. Expected counts follow
 * from rate, bursts and frame times, so changing a step length means working them out again.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ObjectPooler.h"
#include "core/ParticlesPool.h"
#include "core/ReleaseObjectTimer.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using platform::ParticleSystem;
using platform::log::Level;
namespace M = Velonti::Mosaro;

class ParticlesTest : public testsupport::EngineTest {
 protected:
  // A system that emits only what a test asks for, and whose particles live long.
  ParticleSystem& MakeSystem(const glm::vec3& at = glm::vec3(0.0f)) {
    // With rate 0 nothing is emitted unless a test asks for it, and with lifetimes of 100 s no
    // particle dies during a short test, so the count equals the number emitted.
    auto& object = World().CreateObject("Effect");
    object.SetPosition(at);
    auto& system = object.AddComponent<ParticleSystem>();
    system.rate = 0.0f;
    system.duration = 10.0f;
    system.startLifetime = {100.0f, 100.0f};
    return system;
  }

  // Registers the builder as the game does, with its release timer for pooled effects.
  void RegisterBuilder() {
    platform::RegisterParticleSystemBuilder(Engine().Content(), [](platform::SceneObject& root, const nlohmann::json& layout) {
      // The timer is added only for a numeric ReleaseTime. An effect without one is never given
      // back by a timer.
      if (layout.contains("ReleaseTime") && layout["ReleaseTime"].is_number()) {
        root.AddComponent<M::ReleaseObjectTimer>().ReleaseTime = layout["ReleaseTime"].get<float>();
      }
    });
  }

  // Reads a file of the game's own content from the source tree. A missing file gives an empty
  // string, not an error.
  static std::string GameContent(std::string_view relative) {
    std::ifstream file(std::filesystem::path(MOSARO_SOURCE_DIR) / "content" / relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(ParticlesTest, EmissionRateAddsUpOverTimeOnTheGameClock) {
  struct Case {
    float rate;
    int frames;
    double dt;
    size_t expected;
  };
  // Fractions must carry over between frames. A rate of 25 at 0.1 s is 2.5 a frame: rounding down
  // each time would give 8 after four frames, not 10, and a rate of 3 would never emit at all.
  const Case cases[] = {{10.0f, 60, 1.0 / 60.0, 10}, {25.0f, 4, 0.1, 10}, {3.0f, 10, 0.1, 3}, {0.0f, 30, 0.1, 0}};
  for (const Case& c : cases) {
    ParticleSystem& system = MakeSystem();
    system.rate = c.rate;
    Step(c.frames, c.dt);
    EXPECT_EQ(system.ParticleCount(), c.expected) << "rate " << c.rate;
    World().Destroy(system.Object());
  }
  // A paused game freezes them.
  ParticleSystem& system = MakeSystem();
  system.rate = 50.0f;
  Time().SetTimeScale(0.0f);
  // At normal speed these 3 s would emit 150 particles.
  Step(30, 0.1);
  EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticlesTest, BurstsFireAtTheirTimesInEveryPlayAndStopWithTheDuration) {
  ParticleSystem& system = MakeSystem();
  system.duration = 1.0f;
  // Each step covers its start but not its end. The second step runs from 0.25 to 0.5 and leaves
  // the burst at 0.5 to the third, which makes 8.
  system.bursts = {{0.0f, 5}, {0.5f, 3}};
  system.looping = true;
  Step(1, 0.25);
  EXPECT_EQ(system.ParticleCount(), 5u);
  Step(1, 0.25);
  EXPECT_EQ(system.ParticleCount(), 5u);
  Step(1, 0.25);
  EXPECT_EQ(system.ParticleCount(), 8u);
  Step(2, 0.25);  // the second play starts
  EXPECT_EQ(system.ParticleCount(), 13u);
  // A step longer than a whole play fires every burst it spans.
  system.Simulate(1.5f);
  EXPECT_EQ(system.ParticleCount(), 13u + 3u + 5u + 3u);

  ParticleSystem& once = MakeSystem();
  once.duration = 1.0f;
  once.looping = false;
  once.bursts = {{0.0f, 4}, {0.9f, 100}};
  once.maxParticles = 10;
  // Two seconds pass a play of one second. The burst of 100 at 0.9 s finds 4 particles and a limit
  // of 10, so only 6 are added.
  Step(8, 0.25);
  EXPECT_EQ(once.ParticleCount(), 10u);  // capped
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(once.IsAlive());  // its particles live on
}

TEST_F(ParticlesTest, ParticlesLiveTheirLifetimeFallAndFade) {
  ParticleSystem& system = MakeSystem({1.0f, 2.0f, 3.0f});
  system.looping = false;
  system.duration = 0.1f;
  system.bursts = {{0.0f, 20}};
  system.startLifetime = {0.5f, 0.5f};
  system.startSpeed = {2.0f, 2.0f};
  system.shapeRadius = 0.25f;
  system.gravity = {0.0f, -10.0f, 0.0f};
  system.colorOverLife.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  system.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  system.startColors = {{1.0f, 0.5f, 0.0f, 1.0f}};
  // The burst fires in this step, but new particles are not yet moved or pulled by gravity: the
  // checks below find them inside the sphere at exactly their start speed.
  Step(1, 0.1);
  ASSERT_EQ(system.ParticleCount(), 20u);
  for (const auto& p : system.Particles()) {
    EXPECT_LE(glm::length(p.position - glm::vec3(1, 2, 3)), 0.25f + 1e-4f);  // inside the sphere
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
  }
  // A copy, because the next steps change the system's own particles. Comparing by index works as
  // long as none dies and the order stays.
  const std::vector<platform::Particle> before = system.Particles();
  // Two steps of 0.125 s make 0.25 s: gravity takes 10 * 0.25 = 2.5 off the vertical speed, and
  // half of the 0.5 s lifetime is gone, so alpha and size are halved. Green stays at 0.5, the
  // start colour times a curve value of 1.
  Step(2, 0.125);
  for (size_t i = 0; i < before.size(); ++i) {
    const auto& p = system.Particles()[i];
    EXPECT_NEAR(p.velocity.y, before[i].velocity.y - 2.5f, 1e-4f);
    EXPECT_NEAR(system.ColorOf(p).a, 0.5f, 1e-4f);  // half its life
    EXPECT_NEAR(system.ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(system.SizeOf(p), 0.5f * p.size, 1e-4f);
  }
  EXPECT_TRUE(system.IsAlive());
  // Age reaches exactly 0.5 s, since 0.125 has no rounding error in binary, and a particle whose
  // age equals its lifetime is gone.
  Step(2, 0.125);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());

  // Stop leaves the particles there are; Clear takes them; Play starts again.
  system.Play();
  Step(1, 0.1);
  system.Stop();
  Step(1, 0.1);
  EXPECT_EQ(system.ParticleCount(), 20u);
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticlesTest, TheConeEmitsWithinItsAngleAroundTheObjectsUp) {
  ParticleSystem& system = MakeSystem();
  system.Object().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});  // up turned towards +x
  system.shape = platform::EmissionShape::Cone;
  system.coneAngle = 20.0f;
  system.bursts = {{0.0f, 200}};
  // The limit must lie above the burst of 200, or the count below would be cut.
  system.maxParticles = 1000;
  Step(1, 0.1);
  ASSERT_EQ(system.ParticleCount(), 200u);
  for (const auto& p : system.Particles()) {
    // The x part of a unit vector is the cosine of its angle to +x, so inside 20 degrees it is at
    // least about 0.94. The small margin allows for rounding.
    EXPECT_GE(glm::normalize(p.velocity).x, std::cos(glm::radians(20.0f)) - 1e-4f);
  }
}

TEST_F(ParticlesTest, TheSameSeedEmitsTheSameParticles) {
  auto run = [this] {
    ParticleSystem& system = MakeSystem();
    system.rate = 30.0f;
    system.startSpeed = {0.5f, 3.0f};
    system.startSize = {0.1f, 0.3f};
    system.startColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    system.shapeRadius = 1.0f;
    system.bursts = {{0.1f, 5, 2.0f, -1}};
    Step(20, 0.05);
    // The lambda returns the particles by value, so the first result stays valid after Restart.
    return system.Particles();
  };
  const auto first = run();
  Restart();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_GT(first.size(), 20u);
  bool differ = false;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position) << i;
    EXPECT_EQ(first[i].color, second[i].color) << i;
    EXPECT_EQ(first[i].size, second[i].size) << i;
    // Guards against an empty success: if all particles sat in one place, the comparisons would
    // hold without showing any random spread.
    differ = differ || first[i].position != first[0].position;
  }
  EXPECT_TRUE(differ);
}

TEST_F(ParticlesTest, APooledEffectGoesBackAfterItsTimeAndRestartsCleanly) {
  RegisterBuilder();
  WriteContent("Effects/Puff.json", R"({"type": "ObjectTemplate", "builder": "ParticleSystem", "ReleaseTime": 1.0,
      "duration": 0.2, "looping": false, "bursts": [{"time": 0, "count": 12}], "rate": 40,
      "startLifetime": [0.5, 0.75], "startSpeed": 1, "space": "world"})");
  const platform::ObjectTemplate* puff = Engine().Content().LoadTemplate("Effects/Puff");
  ASSERT_NE(puff, nullptr);

  M::ParticlesPool::Instance(World()).SpawnParticlesObject(puff, {5.0f, 0.0f, 0.0f}, true);
  Step(1, 0.05);  // placed
  ParticleSystem* system = World().FindObjectOfType<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->ParticleCount(), 0u);
  Step(1, 0.05);  // emits where it was put
  // The burst of 12 plus 40 * 0.05 = 2 from the rate.
  EXPECT_EQ(system->ParticleCount(), 14u);
  for (const auto& p : system->Particles()) EXPECT_NEAR(p.position.x, 5.0f, 0.1f);
  // Emission has now had 0.25 s, more than the 0.2 s duration, so the rate gave 40 * 0.2 = 8 in
  // all. The oldest particles are about 0.2 s old and live at least 0.5 s, so none is missing.
  Step(4, 0.05);
  EXPECT_FALSE(system->IsPlaying());
  const size_t firstPlay = system->ParticleCount();
  EXPECT_EQ(firstPlay, 12u + 8u);

  // With these 16 frames, 22 have run since the spawn, 1.1 s in all, which is past the ReleaseTime
  // of 1.0.
  Step(16, 0.05);  // the release timer gives it back, a second after it was placed
  EXPECT_FALSE(system->Object().ActiveInHierarchy());
  EXPECT_EQ(system->ParticleCount(), 0u);

  M::ParticlesPool::Instance(World()).SpawnParticlesObject(puff, {-5.0f, 0.0f, 0.0f}, true);
  Step(2, 0.05);
  ASSERT_EQ(World().FindObjectOfType<ParticleSystem>(), system);  // the same object, reused
  EXPECT_TRUE(system->IsPlaying());
  // The same 14 as in the first play: burst, play time and emission fraction all start over on
  // reuse.
  EXPECT_EQ(system->ParticleCount(), 14u);
  for (const auto& p : system->Particles()) EXPECT_NEAR(p.position.x, -5.0f, 0.1f);
  Step(4, 0.05);
  EXPECT_EQ(system->ParticleCount(), firstPlay);
}

TEST_F(ParticlesTest, TheGameEffectsReadCleanlyAndBehave) {
  RegisterBuilder();
  for (const char* name : {"TileDisappear", "SpecialSparkle", "Fireworks"}) {
    const std::string file = std::string("Effects/") + name + ".json";
    WriteContent(file, GameContent(file));
  }
  // Only messages from loading and building the effects should count in the check below.
  log.Clear();
  auto make = [this](const char* path) -> ParticleSystem& {
    const platform::ObjectTemplate* effect = Engine().Content().LoadTemplate(path);
    // An ASSERT cannot be used in a lambda that returns a value; the exception ends the test as a
    // failure instead.
    if (!effect) throw std::runtime_error(std::string("no template ") + path);
    return *effect->Instantiate().GetComponent<ParticleSystem>();
  };
  ParticleSystem& disappear = make("Effects/TileDisappear");
  ParticleSystem& sparkle = make("Effects/SpecialSparkle");
  ParticleSystem& fireworks = make("Effects/Fireworks");
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  ASSERT_NE(disappear.Object().GetComponent<M::ReleaseObjectTimer>(), nullptr);
  EXPECT_EQ(sparkle.Object().GetComponent<M::ReleaseObjectTimer>(), nullptr);
  // Its pool takes the disappear effect back only once its last spark is out.
  EXPECT_GE(disappear.Object().GetComponent<M::ReleaseObjectTimer>()->ReleaseTime,
            disappear.duration + disappear.startLifetime.max);

  Step(1, 0.05);
  EXPECT_GE(disappear.ParticleCount(), 20u);  // a burst at once
  Step(8, 0.1);
  EXPECT_FALSE(disappear.IsAlive());  // the sparks are out
  size_t fireworksMost = 0;
  // The count rises and falls with each burst, so the highest value is sampled after every frame,
  // from 0.85 s to 3.05 s.
  for (int i = 0; i < 22; ++i) {
    Step(1, 0.1);
    fireworksMost = std::max(fireworksMost, fireworks.ParticleCount());
  }
  // The sparkle glitters on.
  EXPECT_TRUE(sparkle.IsPlaying());
  EXPECT_GT(sparkle.ParticleCount(), 0u);
  EXPECT_GT(fireworksMost, 100u);  // bursts overlap
  Step(12, 0.1);  // 4.25 s: the last burst's sparks are out, before the release timer's 4.5 s
  EXPECT_FALSE(fireworks.IsAlive());
}

TEST_F(ParticlesTest, BadSettingsAreLoggedAndKeepTheirDefaults) {
  RegisterBuilder();
  WriteContent("Effects/Bad.json", R"({"type": "ObjectTemplate", "builder": "ParticleSystem",
      "duration": "long", "rate": -3, "bursts": [{"time": 0, "count": 2}, 5], "shape": {"type": "cube"},
      "startSize": [0.1, "big"], "startColors": [[1, 0]], "colorOverLife": [[0]], "blend": "glow",
      "texture": "textures/none", "maxParticles": 2.5})");
  const platform::ObjectTemplate* bad = Engine().Content().LoadTemplate("Effects/Bad");
  ASSERT_NE(bad, nullptr);
  ParticleSystem& system = *bad->Instantiate().GetComponent<ParticleSystem>();
  // The texture is not in this list: its value is a string as it should be, and only the file is
  // missing, which has a message of its own.
  for (const char* field : {"duration", "rate", "bursts", "shape", "startSize", "startColors", "colorOverLife", "blend",
                            "maxParticles"}) {
    EXPECT_TRUE(log.Contains(Level::Warning, std::string("\"") + field + "\" has a value of the wrong kind")) << field;
  }
  EXPECT_TRUE(log.Contains("Texture 'textures/none' was not found"));
  EXPECT_FLOAT_EQ(system.duration, 1.0f);
  EXPECT_FLOAT_EQ(system.rate, 10.0f);
  // Only the bad entry 5 is dropped; the valid burst beside it is kept.
  EXPECT_EQ(system.bursts.size(), 1u);
  EXPECT_EQ(system.shape, platform::EmissionShape::Sphere);
  EXPECT_EQ(system.texture, nullptr);  // drawn as the soft spot
  // One bad field does not stop the effect: it still plays with the defaults and the burst that
  // was kept.
  Step(10, 0.1);
  EXPECT_GT(system.ParticleCount(), 0u);
}

}  // namespace
