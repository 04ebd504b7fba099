#pragma once
// Animation clips: tracks of keyframes, each moving one property of the animated object or of
// one of its descendants (by child path): local position, local rotation (Euler degrees), local
// scale, the colour or the alpha of its renderers' materials (and of an interface object's
// graphics or canvas group), or a named material float.
//
// A key's easing shapes the way from that key to the next one. Relative tracks move the
// property from the value it had when the clip started: positions, rotations and floats are
// added to it, scales, colours and alphas multiply it, so a shake works wherever its object
// stands.
#include <nlohmann/json.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut };

// The eased fraction of a fraction t in [0, 1].
float Ease(Easing easing, float t);

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Color, Alpha, MaterialFloat };

struct Keyframe {
  float time = 0.0f;
  glm::vec4 value{0.0f};  // as many components as the property has (position: xyz, alpha: x)
  Easing easing = Easing::Linear;
};

struct AnimationTrack {
  std::string path;  // the child path from the animated object; empty: the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  // The material property: "_Color" for colour and alpha tracks, the float's name otherwise.
  std::string propertyName;
  bool relative = false;
  std::vector<Keyframe> keys;  // in time order

  // The track's value at a time (the first key's value before it, the last one's after it).
  glm::vec4 Sample(float time) const;
  // How many components of the value the property uses.
  int Components() const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  // seconds
  std::vector<AnimationTrack> tracks;

  // A clip from JSON: {"length": s, "tracks": [{"path", "property", "name", "relative",
  // "keys": [{"time", "value", "easing"}]}]}. Malformed tracks and keys are logged (with the
  // context given) and left out; the length defaults to the last key's time.
  static AnimationClip FromJson(const nlohmann::json& data, std::string name, std::string_view context);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Reads an easing's name ("linear", "ease-in", "ease-out", "ease-in-out"); none for others.
std::optional<Easing> ParseEasing(std::string_view name);

}  // namespace platform
