/*
 * Turns JSON into clips of keyframe tracks and computes a track's value at a given time. FromJson
 * drops a bad track or key with a warning and keeps the rest, so a broken clip still loads, at
 * worst with nothing to animate. It leaves each kept track with at least one key and its keys in
 * time order, which the binary search in Sample relies on. Sample finds the two keys around the
 * time and blends them by the eased fraction of the way between them.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"

namespace platform {
namespace {

std::optional<AnimatedProperty> ParseProperty(std::string_view name) {
  if (name == "position") return AnimatedProperty::LocalPosition;
  if (name == "rotation") return AnimatedProperty::LocalRotation;
  if (name == "scale") return AnimatedProperty::LocalScale;
  if (name == "color") return AnimatedProperty::Color;
  if (name == "alpha") return AnimatedProperty::Alpha;
  if (name == "float") return AnimatedProperty::MaterialFloat;
  return std::nullopt;
}

// A value of up to four numbers: a number (every component, so a scale of 2 is uniform) or an
// array. Colours given with three numbers are opaque.
std::optional<glm::vec4> ReadValue(const nlohmann::json& value, AnimatedProperty property) {
  // The fill matters only for short arrays: a colour [1, 0, 0] becomes (1, 0, 0, 1), while a
  // position [1, 2] becomes (1, 2, 0, 0).
  const float fill = property == AnimatedProperty::Color ? 1.0f : 0.0f;
  // A lone number fills alpha too, so a colour of 0.5 is a half-transparent grey.
  if (value.is_number()) return glm::vec4(value.get<float>());
  if (!value.is_array() || value.empty() || value.size() > 4) return std::nullopt;
  glm::vec4 out(fill);
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return std::nullopt;
    out[static_cast<int>(i)] = value[i].get<float>();
  }
  return out;
}

}  // namespace

float Ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::EaseIn:
      return t * t;
    case Easing::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Easing::EaseInOut:
      // Two parabolas that meet at 0.5: a t of 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Easing::Linear:
      break;
  }
  return t;
}

std::optional<Easing> ParseEasing(std::string_view name) {
  if (name == "linear") return Easing::Linear;
  if (name == "ease-in") return Easing::EaseIn;
  if (name == "ease-out") return Easing::EaseOut;
  if (name == "ease-in-out") return Easing::EaseInOut;
  return std::nullopt;
}

int AnimationTrack::Components() const {
  switch (property) {
    case AnimatedProperty::Color:
      return 4;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::MaterialFloat:
      return 1;
    default:
      return 3;
  }
}

glm::vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  // Past these two returns the time lies strictly between the first and the last key, so the
  // search below ends neither at the first key nor past the last, and both neighbours exist.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The last key at or before the time.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // With keys at 0, 1, 1 and 2 s, time 1 starts from the second key at 1 s, so the step has
  // already taken place.
  const Keyframe& to = *next;
  const Keyframe& from = *(next - 1);
  const float span = to.time - from.time;
  // An ease-in key of value 10 at 1 s and a key of value 20 at 3 s give, at 2 s, a fraction of
  // 0.5, eased to 0.25, and so 12.5.
  const float t = span > 0.0f ? Ease(from.easing, (time - from.time) / span) : 1.0f;
  return from.value + (to.value - from.value) * t;
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& data, std::string name, std::string_view context) {
  AnimationClip clip;
  clip.name = std::move(name);
  if (!data.is_object()) {
    log::Warning("{}: clip '{}' is not a JSON object; it animates nothing", context, clip.name);
    return clip;
  }
  const auto tracks = data.find("tracks");
  if (tracks != data.end() && !tracks->is_array()) {
    log::Warning("{}: clip '{}' has \"tracks\" that are not a list", context, clip.name);
  }
  float lastKey = 0.0f;
  if (tracks != data.end() && tracks->is_array()) {
    for (size_t index = 0; index < tracks->size(); ++index) {
      const nlohmann::json& t = (*tracks)[index];
      std::string propertyName;
      // An entry that is not an object keeps an empty name, which matches no property, so the
      // lookups after the check below can rely on an object.
      if (t.is_object() && t.contains("property") && t["property"].is_string()) propertyName = t["property"].get<std::string>();
      const auto property = ParseProperty(propertyName);
      if (!property) {
        log::Warning("{}: track {} of clip '{}' has the unknown property '{}'; it is left out", context, index,
                     clip.name, propertyName);
        continue;
      }
      AnimationTrack track;
      track.property = *property;
      if (t.contains("path") && t["path"].is_string()) track.path = t["path"].get<std::string>();
      if (t.contains("relative") && t["relative"].is_boolean()) track.relative = t["relative"].get<bool>();
      const bool material = *property == AnimatedProperty::Color || *property == AnimatedProperty::Alpha;
      // Colour and alpha tracks fall back to this name; a float track has no default and is
      // dropped when "name" gives none.
      track.propertyName = material ? "_Color" : "";
      if (t.contains("name") && t["name"].is_string()) track.propertyName = t["name"].get<std::string>();
      if (*property == AnimatedProperty::MaterialFloat && track.propertyName.empty()) {
        log::Warning("{}: float track {} of clip '{}' names no material property; it is left out", context, index,
                     clip.name);
        continue;
      }
      const auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array() || keys->empty()) {
        log::Warning("{}: track {} of clip '{}' has no keys; it is left out", context, index, clip.name);
        continue;
      }
      for (const nlohmann::json& k : *keys) {
        // The end iterator stands for a missing field, so a key that is not an object fails the
        // test below like one without a time.
        const auto time = k.is_object() ? k.find("time") : k.end();
        const auto value = k.is_object() ? k.find("value") : k.end();
        std::optional<glm::vec4> v;
        if (value != k.end()) v = ReadValue(*value, *property);
        if (time == k.end() || !time->is_number() || !std::isfinite(time->get<float>()) || time->get<float>() < 0.0f || !v) {
          log::Warning("{}: a key of track {} of clip '{}' needs a time from 0 and a value of up to 4 numbers; it is left out",
                       context, index, clip.name);
          continue;
        }
        Keyframe key{time->get<float>(), *v, Easing::Linear};
        if (k.contains("easing")) {
          const auto easing = k["easing"].is_string() ? ParseEasing(k["easing"].get<std::string>()) : std::nullopt;
          if (easing) {
            key.easing = *easing;
          } else {
            log::Warning("{}: a key of track {} of clip '{}' has an unknown easing; it eases linearly", context, index,
                         clip.name);
          }
        }
        track.keys.push_back(key);
      }
      // Every key may have been turned down, and back() below needs at least one.
      if (track.keys.empty()) continue;
      // In time order, keys of equal times as written (a step). An insertion sort: key lists
      // are short.
      for (size_t i = 1; i < track.keys.size(); ++i) {
        for (size_t j = i; j > 0 && track.keys[j].time < track.keys[j - 1].time; --j) std::swap(track.keys[j], track.keys[j - 1]);
      }
      lastKey = std::max(lastKey, track.keys.back().time);
      clip.tracks.push_back(std::move(track));
    }
  }
  clip.length = lastKey;
  if (const auto length = data.find("length"); length != data.end()) {
    // A given length may differ from the last key's time: a shorter one cuts the clip off there, a
    // longer one holds the final values, and 0 is accepted.
    if (length->is_number() && std::isfinite(length->get<float>()) && length->get<float>() >= 0.0f) {
      clip.length = length->get<float>();
    } else {
      log::Warning("{}: clip '{}' has a bad length; it lasts until its last key ({} s)", context, clip.name, lastKey);
    }
  }
  return clip;
}

}  // namespace platform
