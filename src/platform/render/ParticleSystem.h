#pragma once
// Particle systems: a component that emits, moves and retires particles on the CPU, once per
// frame on the game clock (so a paused game freezes them), with every random draw from the
// engine's random service (stream "particles"), so a seeded run replays exactly.
//
// A system plays for `duration` seconds (again and again when looping): it emits `rate`
// particles per second and the particles of its bursts at their times (both scaled by the
// particle density of the quality preset in use). A particle starts on the
// emission shape with a lifetime, speed, size and colour drawn from their ranges, falls with the
// gravity, and takes its colour (times the gradient over its life) and size (times the curve
// over its life) when drawn. The real backend draws each system as camera-facing quads in one
// draw call, after the opaque meshes, blended additively or by alpha; the headless backend only
// keeps the particles (Particles()).
//
// Enabling a system that plays on enable restarts it from nothing (a pooled effect starts
// afresh every time); disabling it clears its particles.
#include <nlohmann/json.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <utility>
#include <vector>

#include "platform/content/ObjectTemplate.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class RandomGenerator;
class Resources;

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

// Colour (alpha included) by time over a particle's life, from 0 to 1; white without keys.
struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;  // in time order
  Color Evaluate(float t) const;
};

// A factor by time over a particle's life, from 0 to 1; 1 without keys.
struct FloatCurve {
  std::vector<std::pair<float, float>> keys;  // in time order
  float Evaluate(float t) const;
};

struct ParticleBurst {
  float time = 0.0f;    // seconds into each play of the system
  int count = 10;
  // The burst's particles start around a point moved at random by up to this far (shared by
  // all of them), so that bursts of one system go off in different places.
  float scatter = 0.0f;
  // The entry of startColors all its particles take; -1: each particle draws one.
  int color = -1;
};

enum class EmissionShape { Sphere, Cone };
enum class ParticleBlend { Alpha, Additive };

struct Particle {
  glm::vec3 position{0.0f};  // in the scene, or relative to the system's object (local space)
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  Color color{1.0f};
};

class ParticleSystem : public Component {
 public:
  // Playing.
  float duration = 1.0f;
  bool looping = true;
  bool playOnEnable = true;
  int maxParticles = 1000;
  // Particles stay where they were emitted (true) or move with the system's object (false).
  bool worldSpace = true;

  // Emission.
  float rate = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  EmissionShape shape = EmissionShape::Sphere;
  float shapeRadius = 0.0f;  // the sphere's radius, or the radius of the cone's base
  float coneAngle = 25.0f;   // degrees from the cone's axis, the object's up (+y)

  // Particles.
  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{1.0f, 1.0f};
  FloatRange startSize{0.1f, 0.1f};
  std::vector<Color> startColors{Color(1.0f)};  // each particle takes one at random
  glm::vec3 gravity{0.0f};                      // scene units per second squared
  ColorGradient colorOverLife;
  FloatCurve sizeOverLife;

  // Drawing: no texture draws a soft round spot.
  std::shared_ptr<const Texture> texture;
  ParticleBlend blend = ParticleBlend::Additive;

  // Starts playing from the beginning of its duration (keeping the particles there are); a
  // playing system plays on.
  void Play();
  // Stops emitting; the particles there are live out their lives.
  void Stop();
  // Removes every particle.
  void Clear();
  bool IsPlaying() const { return playing_; }
  // Still emitting, or particles left to show. (Hides the handle lifetime check of the base.)
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current play.
  float PlayTime() const { return time_; }

  const std::vector<Particle>& Particles() const { return particles_; }
  size_t ParticleCount() const { return particles_.size(); }
  // A particle's look now: its start colour times the gradient, its start size times the curve.
  Color ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;
  // A particle's position in the scene.
  glm::vec3 WorldPosition(const Particle& particle) const;

  // Reads the fields from a JSON object (see RegisterParticleSystemBuilder); bad fields are
  // logged and keep their values.
  void ReadSettings(const nlohmann::json& data, Resources* content);

  // Moves the simulation on by dt seconds (the engine does it every frame).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Emit(RandomGenerator& random, int count, const glm::vec3& offset, int color);

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  double emitDebt_ = 0.0;
  bool playing_ = false;
};

// Registers the object template builder "ParticleSystem": an object carrying a ParticleSystem
// whose fields come from the template's JSON layout:
//   {"type": "ObjectTemplate", "builder": "ParticleSystem", "duration": 1, "looping": false,
//    "playOnEnable": true, "maxParticles": 64, "space": "world" | "local", "rate": 0,
//    "bursts": [{"time": 0, "count": 20, "scatter": 0, "color": -1}],
//    "shape": {"type": "sphere" | "cone", "radius": 0.2, "angle": 25},
//    "startLifetime": [0.4, 0.8], "startSpeed": [1, 3], "startSize": [0.05, 0.1],
//    "startColors": [[1, 0.8, 0.3, 1], ...], "gravity": [0, -3, 0],
//    "colorOverLife": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]], "sizeOverLife": [[0, 1], [1, 0]],
//    "texture": "textures/spark", "blend": "additive" | "alpha"}
// A number stands for a range of one value. `extend`, when given, runs after the system is made
// (a game adds its own components to the effects there).
void RegisterParticleSystemBuilder(Resources& content, ObjectTemplate::Builder extend = {});

}  // namespace platform
