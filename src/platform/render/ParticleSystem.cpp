/*
 * Runs a particle effect on a scene object: particles come at a steady rate and in timed bursts,
 * move, age and vanish. OnUpdate passes the frame time to Simulate, which first ages and moves the
 * particles already there and then, while playing, advances the play time and calls Emit for new
 * ones. The particle list, play time, emission debt and playing flag carry over between frames.
 * ColorOf, SizeOf and WorldPosition work out what to show for a particle without changing it.
 * ReadSettings fills the settings from JSON, normally through the registered builder.
 */
#include "platform/render/ParticleSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kShortestDuration = 0.001f;

// Keys must be in ascending time order. Before the first key and after the last the end values
// hold; between them the two neighbours are blended: keys (0, 1) and (0.5, 3) at t = 0.25 give f =
// 0.5 and so 2. Two inner keys at the same time make a jump: the earlier one counts at that time,
// the later one just after it.
template <typename T, typename Lerp>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T fallback, Lerp lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const float span = keys[i].first - keys[i - 1].first;
      const float f = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
      return lerp(keys[i - 1].second, keys[i].second, f);
    }
  }
  // Comparisons with a NaN t all fail, so such a t ends up here.
  return keys.back().second;
}

// Keys in time order, keys of equal times as written. An insertion sort: key lists are short.
template <typename T>
void SortKeys(std::vector<std::pair<float, T>>& keys) {
  for (size_t i = 1; i < keys.size(); ++i) {
    // The strict comparison never swaps keys of equal time, which keeps their written order.
    for (size_t j = i; j > 0 && keys[j].first < keys[j - 1].first; --j) std::swap(keys[j], keys[j - 1]);
  }
}

// Reading the layout: each helper logs a field of the wrong kind and leaves the value alone.
class SettingsReader {
 public:
  explicit SettingsReader(const nlohmann::json& data) : data_(data) {}

  // A JSON null counts as absent, so it causes no warning. The pointer leads into the document,
  // which must outlive its use; data that is not an object yields null for every key.
  const nlohmann::json* Get(const char* key) const {
    if (!data_.is_object()) return nullptr;
    const auto it = data_.find(key);
    return it == data_.end() || it->is_null() ? nullptr : &*it;
  }
  void Bad(const char* key) const {
    log::Warning("Particle system: \"{}\" has a value of the wrong kind; it keeps its default", key);
  }
  static bool Number(const nlohmann::json& v, float& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = v.get<float>();
    return true;
  }
  // Three numbers leave alpha at 1. The output is written only after every component was read, so
  // a bad one cannot leave it half changed.
  static bool Color4(const nlohmann::json& v, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    Color c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!Number(v[i], c[static_cast<int>(i)])) return false;
    }
    out = c;
    return true;
  }
  static bool Vector3(const nlohmann::json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    glm::vec3 c(0.0f);
    for (size_t i = 0; i < 3; ++i) {
      if (!Number(v[i], c[static_cast<int>(i)])) return false;
    }
    out = c;
    return true;
  }

  void Float(const char* key, float& out, float lowest = -1e30f) const {
    if (const auto* v = Get(key)) {
      float f = 0.0f;
      if (Number(*v, f) && f >= lowest) {
        out = f;
      } else {
        Bad(key);
      }
    }
  }
  void Bool(const char* key, bool& out) const {
    if (const auto* v = Get(key)) {
      if (v->is_boolean()) {
        out = v->get<bool>();
      } else {
        Bad(key);
      }
    }
  }
  void Int(const char* key, int& out, int lowest) const {
    if (const auto* v = Get(key)) {
      if (v->is_number_integer() && v->get<long long>() >= lowest && v->get<long long>() <= 1000000) {
        out = v->get<int>();
      } else {
        Bad(key);
      }
    }
  }
  // One number sets both ends; a pair may come in either order, so [5, 2] becomes 2 to 5.
  void Range(const char* key, FloatRange& out) const {
    const auto* v = Get(key);
    if (!v) return;
    float a = 0.0f, b = 0.0f;
    if (Number(*v, a)) {
      out = {a, a};
    } else if (v->is_array() && v->size() == 2 && Number((*v)[0], a) && Number((*v)[1], b)) {
      out = {std::min(a, b), std::max(a, b)};
    } else {
      Bad(key);
    }
  }
  void Vec3(const char* key, glm::vec3& out) const {
    if (const auto* v = Get(key)) {
      if (!Vector3(*v, out)) Bad(key);
    }
  }

 private:
  const nlohmann::json& data_;
};

}  // namespace

// Without keys this is white, which leaves a particle's start colour as it is when ColorOf
// multiplies by it.
Color ColorGradient::Evaluate(float t) const {
  return EvaluateKeys<Color>(keys, t, Color(1.0f), [](const Color& a, const Color& b, float f) { return a + (b - a) * f; });
}

float FloatCurve::Evaluate(float t) const {
  return EvaluateKeys<float>(keys, t, 1.0f, [](float a, float b, float f) { return a + (b - a) * f; });
}

// Restarts the clock and the emission debt but keeps live particles. While already playing it does
// nothing.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0;
}

// Ends emission only: Simulate goes on moving and ageing the particles that are left.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

Color ParticleSystem::ColorOf(const Particle& particle) const {
  // A lifetime of zero would divide by zero, so it counts as the end of life.
  const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
  return particle.color * colorOverLife.Evaluate(life);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
  // A curve may go below zero; the size may not.
  return std::max(0.0f, particle.size * sizeOverLife.Evaluate(life));
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  // Local particles are stored relative to the object and so follow it when it moves; world
  // particles stay where they are.
  return worldSpace ? particle.position : Object().TransformPoint(particle.position);
}

void ParticleSystem::OnEnable() {
  if (!playOnEnable) return;
  Clear();
  // Play returns at once while the flag is set, so it is cleared first to force a start from time
  // zero.
  playing_ = false;
  Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::OnUpdate() { Simulate(Engine::Current().Time().DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // The particles there are age, and those past their lifetime go.
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  glm::vec3 fall = gravity;
  // Local velocities are in the object's frame, so gravity is turned into that frame; otherwise it
  // would tilt along with the object.
  if (!worldSpace) fall = glm::inverse(Object().Rotation()) * gravity;
  for (Particle& p : particles_) {
    // Velocity changes before position, so the step already uses the new speed.
    p.velocity += fall * dt;
    p.position += p.velocity * dt;
  }
  // Emission comes after the movement, so new particles stay at their starting point until the
  // next call.
  if (!playing_) return;

  Engine& engine = Engine::Current();
  RandomGenerator& random = engine.Rng().Stream("particles");
  // The quality preset thins the effects out on modest machines.
  const float density = engine.Quality().Current().particleDensity;
  // The minimum keeps each play longer than zero. The loop below runs at most 64 plays per call,
  // so at 0.001 a looping effect covers about 0.064 of dt and drops the rest.
  const float length = std::max(duration, kShortestDuration);
  float remaining = dt;
  // A frame may span the end of a play (and, when looping, the start of the next).
  for (int plays = 0; playing_ && remaining > 0.0f && plays < 64; ++plays) {
    const float from = time_;
    // Stops at the end of the play. With length 1, time 0.9 and dt 0.25, this step is 0.1 and a
    // looping effect spends the other 0.15 in the next play.
    const float step = std::min(remaining, length - time_);
    const float to = from + step;
    // Fractions of a particle are saved up across frames: at 0.4 per step nothing comes out twice,
    // then the third step reaches 1.2, emits one and keeps 0.2.
    emitDebt_ += static_cast<double>(std::max(rate, 0.0f) * density) * static_cast<double>(step);
    // The small addition lets a debt that rounding left just under a whole number count as whole;
    // the max below then stops the remainder from going negative.
    const auto due = static_cast<int>(std::floor(emitDebt_ + 1e-6));
    if (due > 0) {
      emitDebt_ = std::max(0.0, emitDebt_ - due);
      Emit(random, due, glm::vec3(0.0f), -1);
    }
    for (const ParticleBurst& burst : bursts) {
      // The start is included and the end is not, so a burst on the border of two steps fires
      // once, in the later one.
      if (burst.time < from || burst.time >= to) continue;
      glm::vec3 offset(0.0f);
      if (burst.scatter > 0.0f) {
        // One offset for the whole burst: its particles move together to a random point in a box
        // reaching scatter to each side.
        offset = glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) * burst.scatter;
      }
      // Rounds to the nearest whole count, halves upwards: 5 particles at density 0.5 become 3,
      // while 1 at 0.4 becomes none.
      Emit(random, static_cast<int>(std::lround(static_cast<float>(burst.count) * density)), offset, burst.color);
    }
    time_ = to;
    remaining -= step;
    if (time_ >= length) {
      if (looping) {
        // Back at zero, bursts at time 0 fire again; the emission debt is kept so the rate stays
        // even across plays.
        time_ = 0.0f;
      } else {
        time_ = length;
        playing_ = false;
      }
    }
  }
}

// Adds up to count particles. Those that do not fit under maxParticles are dropped, not made up
// for later. The offset is in the object's local space, and a color outside startColors, such as
// -1, means a random pick.
void ParticleSystem::Emit(RandomGenerator& random, int count, const glm::vec3& offset, int color) {
  const SceneObject& object = Object();
  const glm::quat rotation = object.Rotation();
  // The cone opens along local y. At 60 degrees this is 0.5, so y is drawn from 0.5 to 1; an angle
  // of 0 gives straight up.
  const float cosAngle = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) {
    glm::vec3 direction;
    glm::vec3 position;
    const float phi = random.Range(0.0f, kTwoPi);
    if (shape == EmissionShape::Cone) {
      // Even over the cap of directions within the angle; starting on the base's disc.
      const float y = random.Range(cosAngle, 1.0f);
      // Rounding could push the difference slightly below zero, and the root would then be NaN.
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      direction = {r * std::cos(phi), y, r * std::sin(phi)};
      const float psi = random.Range(0.0f, kTwoPi);
      // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half
      // the radius. Without it they would crowd the centre.
      const float d = shapeRadius * std::sqrt(random.Value());
      position = {d * std::cos(psi), 0.0f, d * std::sin(psi)};
    } else {
      // Even over the sphere's directions; starting inside it, moving outwards.
      const float z = random.Range(-1.0f, 1.0f);
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {r * std::cos(phi), r * std::sin(phi), z};
      // The cube root does the same for a volume: a draw of 0.125 lands at half the radius.
      position = direction * (shapeRadius * std::cbrt(random.Value()));
    }
    position += offset;
    Particle p;
    p.lifetime = std::max(random.Range(startLifetime.min, startLifetime.max), 0.0f);
    const float speed = random.Range(startSpeed.min, startSpeed.max);
    p.size = std::max(random.Range(startSize.min, startSize.max), 0.0f);
    // Drawn even when the burst sets the colour, so that choice does not shift the random numbers
    // that follow. The index is used unchecked, which relies on Range leaving out its upper bound.
    const int drawn = random.Range(0, static_cast<int>(startColors.size()));
    const int pick = color >= 0 && color < static_cast<int>(startColors.size()) ? color : drawn;
    p.color = startColors.empty() ? Color(1.0f) : startColors[static_cast<size_t>(pick)];
    if (worldSpace) {
      p.position = object.TransformPoint(position);
      // The direction is only rotated, not put through TransformPoint, which would add the
      // object's position to it.
      p.velocity = rotation * direction * speed;
    } else {
      p.position = position;
      p.velocity = direction * speed;
    }
    // A particle with no lifetime is skipped, though its random numbers have been drawn.
    if (p.lifetime > 0.0f) particles_.push_back(p);
  }
}

// Settings that are absent, null or of the wrong kind keep their current values, so a layout needs
// to name only what it changes.
void ParticleSystem::ReadSettings(const nlohmann::json& data, Resources* content) {
  const SettingsReader in(data);
  in.Float("duration", duration, 0.0f);
  in.Bool("looping", looping);
  in.Bool("playOnEnable", playOnEnable);
  in.Int("maxParticles", maxParticles, 0);
  if (const auto* space = in.Get("space")) {
    if (space->is_string() && (*space == "world" || *space == "local")) {
      worldSpace = *space == "world";
    } else {
      in.Bad("space");
    }
  }
  in.Float("rate", rate, 0.0f);
  if (const auto* list = in.Get("bursts")) {
    if (list->is_array()) {
      // A given list replaces the old one, even when empty. Entries that are not objects are
      // skipped; an entry with a bad field is still added, with that field at its default.
      bursts.clear();
      for (const auto& b : *list) {
        ParticleBurst burst;
        const SettingsReader item(b);
        if (!b.is_object()) {
          in.Bad("bursts");
          continue;
        }
        item.Float("time", burst.time, 0.0f);
        item.Int("count", burst.count, 0);
        item.Float("scatter", burst.scatter, 0.0f);
        item.Int("color", burst.color, -1);
        bursts.push_back(burst);
      }
    } else {
      in.Bad("bursts");
    }
  }
  if (const auto* s = in.Get("shape")) {
    // Get returns null for data that is not an object, so the type can be looked up before the
    // kind of *s is checked.
    const SettingsReader shapeIn(*s);
    const auto* type = shapeIn.Get("type");
    if (s->is_object() && type && type->is_string() && (*type == "sphere" || *type == "cone")) {
      shape = *type == "cone" ? EmissionShape::Cone : EmissionShape::Sphere;
      shapeIn.Float("radius", shapeRadius, 0.0f);
      shapeIn.Float("angle", coneAngle, 0.0f);
    } else {
      in.Bad("shape");
    }
  }
  in.Range("startLifetime", startLifetime);
  in.Range("startSpeed", startSpeed);
  in.Range("startSize", startSize);
  if (const auto* colours = in.Get("startColors")) {
    // Collected apart, so one bad colour rejects the whole list and the old colours stay.
    std::vector<Color> read;
    bool ok = colours->is_array() && !colours->empty();
    for (size_t i = 0; ok && i < colours->size(); ++i) {
      Color c;
      ok = SettingsReader::Color4((*colours)[i], c);
      read.push_back(c);
    }
    if (ok) {
      startColors = std::move(read);
    } else {
      in.Bad("startColors");
    }
  }
  in.Vec3("gravity", gravity);
  if (const auto* keys = in.Get("colorOverLife")) {
    ColorGradient gradient;
    // Unlike startColors, an empty list is accepted here: it removes the gradient, and Evaluate
    // then returns white.
    bool ok = keys->is_array();
    for (size_t i = 0; ok && i < keys->size(); ++i) {
      const auto& k = (*keys)[i];
      float t = 0.0f;
      Color c;
      ok = k.is_array() && k.size() == 2 && SettingsReader::Number(k[0], t) && SettingsReader::Color4(k[1], c);
      gradient.keys.emplace_back(t, c);
    }
    if (ok) {
      // Evaluate needs keys in time order, and the layout may list them in any order.
      SortKeys(gradient.keys);
      colorOverLife = std::move(gradient);
    } else {
      in.Bad("colorOverLife");
    }
  }
  if (const auto* keys = in.Get("sizeOverLife")) {
    FloatCurve curve;
    // An empty list is valid here too and gives a constant factor of 1.
    bool ok = keys->is_array();
    for (size_t i = 0; ok && i < keys->size(); ++i) {
      const auto& k = (*keys)[i];
      float t = 0.0f, v = 0.0f;
      ok = k.is_array() && k.size() == 2 && SettingsReader::Number(k[0], t) && SettingsReader::Number(k[1], v);
      curve.keys.emplace_back(t, v);
    }
    if (ok) {
      SortKeys(curve.keys);
      sizeOverLife = std::move(curve);
    } else {
      in.Bad("sizeOverLife");
    }
  }
  if (const auto* name = in.Get("texture")) {
    if (name->is_string()) {
      // A texture that is missing is logged by the loader; the soft spot is drawn instead.
      if (content) texture = content->LoadTexture(name->get<std::string>());
    } else {
      in.Bad("texture");
    }
  }
  if (const auto* mode = in.Get("blend")) {
    if (mode->is_string() && (*mode == "additive" || *mode == "alpha")) {
      blend = *mode == "alpha" ? ParticleBlend::Alpha : ParticleBlend::Additive;
    } else {
      in.Bad("blend");
    }
  }
}

void RegisterParticleSystemBuilder(Resources& content, ObjectTemplate::Builder extend) {
  content.RegisterBuilder("ParticleSystem", [&content, extend](SceneObject& root, const nlohmann::json& layout) {
    // The settings are read before extend runs, so extend finds the component filled in and can
    // override it. The builder holds content by reference, so content must still exist when it
    // runs.
    root.AddComponent<ParticleSystem>().ReadSettings(layout, &content);
    if (extend) extend(root, layout);
  });
}

}  // namespace platform
