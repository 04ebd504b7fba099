#pragma once
// What the readers of widget layouts share (WidgetLayout.cpp reads the nodes,
// WidgetLayoutComponents.cpp the platform's component types): the place being read for messages,
// the reader of an entry's named properties, which warns about keys no reader asked for, and
// links to other objects of the tree, resolved once the whole tree exists.
//
//   layout::Props props(entry);
//   props.Float("alpha", group.alpha);
//   props.WarnUnknown();
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Log.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"

namespace platform::layout {

// Where the reader is, for messages: the layout, the node, the component type and the property.
struct Where {
  const WidgetLayoutContext* context = nullptr;
  const SceneObject* object = nullptr;
  std::string type;
  std::string property;
  const Where* outer = nullptr;
};

// The innermost place being read (none outside a layout build).
const Where*& Current();

class Scope {
 public:
  Scope(const WidgetLayoutContext* context, const SceneObject* object, std::string type, std::string property = {}) {
    where_.context = context;
    where_.object = object;
    where_.type = std::move(type);
    where_.property = std::move(property);
    where_.outer = Current();
    Current() = &where_;
  }
  // The current place with another property.
  explicit Scope(std::string property) {
    if (const Where* outer = Current()) where_ = *outer;
    where_.property = std::move(property);
    where_.outer = Current();
    Current() = &where_;
  }
  ~Scope() { Current() = where_.outer; }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Where where_;
};

// "Layout 'name', node 'path', Type 'property': " for messages.
std::string Place();
// A message about the current place.
void Error(std::string_view what);
void Warning(std::string_view what);


// A value as it stands in the file, shortened for messages.
std::string Shown(const nlohmann::json& value);

// An array of exactly count numbers.
bool Numbers(const nlohmann::json& value, size_t count, float* out);


// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
bool ParseColor(const nlohmann::json& value, Color& out);

// What the readers of named properties share: the entry, and the keys they were asked for (a
// key nobody asked for is most likely a typing error in the layout).
class Props {
 public:
  Props(const nlohmann::json& entry, std::string prefix = {}) : entry_(entry), prefix_(std::move(prefix)) {}

  // The value of a key, or none when the entry does not have it.
  const nlohmann::json* Find(std::string_view key) {
    asked_.insert(std::string(key));
    if (!entry_.is_object()) return nullptr;
    const auto it = entry_.find(key);
    return it == entry_.end() ? nullptr : &*it;
  }

  // Calls read(value) inside a scope naming the property; false when absent or unreadable.
  template <typename Read>
  bool With(std::string_view key, Read&& read) {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    Scope scope(prefix_ + std::string(key));
    return read(*value);
  }

  bool Bool(std::string_view key, bool& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (!v.is_boolean()) return Wrong(v, "true or false");
      out = v.get<bool>();
      return true;
    });
  }
  bool Float(std::string_view key, float& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (!v.is_number()) return Wrong(v, "a number");
      out = v.get<float>();
      return true;
    });
  }
  bool Positive(std::string_view key, float& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (!v.is_number() || !(v.get<float>() > 0.0f)) return Wrong(v, "a number above 0");
      out = v.get<float>();
      return true;
    });
  }
  bool Int(std::string_view key, int& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (v.is_number_integer()) {
        out = v.get<int>();
        return true;
      }
      if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) < 1e9) {
        out = static_cast<int>(v.get<double>());
        return true;
      }
      return Wrong(v, "a whole number");
    });
  }
  bool String(std::string_view key, std::string& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (!v.is_string()) return Wrong(v, "a text");
      out = v.get<std::string>();
      return true;
    });
  }
  bool Vec2(std::string_view key, glm::vec2& out) {
    return With(key, [&](const nlohmann::json& v) { return ReadVec2(v, out); });
  }
  bool Vec4(std::string_view key, glm::vec4& out) {
    return With(key, [&](const nlohmann::json& v) {
      float numbers[4];
      if (!Numbers(v, 4, numbers)) return Wrong(v, "four numbers");
      out = glm::vec4(numbers[0], numbers[1], numbers[2], numbers[3]);
      return true;
    });
  }
  bool ColorOf(std::string_view key, Color& out) {
    return With(key, [&](const nlohmann::json& v) { return ReadColor(v, out); });
  }
  bool SpriteOf(std::string_view key, Sprite& out, glm::vec4* border = nullptr) {
    return With(key, [&](const nlohmann::json& v) { return ReadSprite(v, out, border); });
  }
  template <typename E>
  bool Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
    return With(key, [&](const nlohmann::json& v) {
      if (v.is_string()) {
        for (const auto& [name, value] : names) {
          if (v.get_ref<const std::string&>() == name) {
            out = value;
            return true;
          }
        }
      }
      std::string known;
      for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
      return Wrong(v, "one of " + known);
    });
  }
  // A nested object ("colors": {...}): its own reader, or none (logged when not an object).
  std::optional<Props> Object(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
      Scope scope(prefix_ + std::string(key));
      Wrong(*value, "an object");
      return std::nullopt;
    }
    return Props(*value, prefix_ + std::string(key) + ".");
  }

  // Warns about keys that no reader asked for.
  void WarnUnknown() const {
    if (!entry_.is_object()) return;
    for (const auto& [key, value] : entry_.items()) {
      if (key == "type" || asked_.count(key) > 0) continue;
      Warning(fmt::format("the property '{}{}' is not known; it is ignored", prefix_, key));
    }
  }

  static bool Wrong(const nlohmann::json& value, std::string_view expected) {
    Error(fmt::format("should be {}, not {}; it is ignored", expected, Shown(value)));
    return false;
  }

 private:
  const nlohmann::json& entry_;
  std::string prefix_;
  std::set<std::string, std::less<>> asked_;
};

inline const std::initializer_list<std::pair<std::string_view, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

template <typename T>
const char* ComponentName();
template <> inline const char* ComponentName<Graphic>() { return "graphic"; }
template <> inline const char* ComponentName<TextWidget>() { return "text"; }
template <> inline const char* ComponentName<Image>() { return "image"; }
template <> inline const char* ComponentName<ToggleGroup>() { return "toggle group"; }
template <> inline const char* ComponentName<RectTransform>() { return "rect transform"; }

template <typename T>
T* ComponentOn(SceneObject& object) {
  if constexpr (std::is_same_v<T, RectTransform>) {
    return &RectTransform::Of(object);
  } else {
    return object.GetComponent<T>();
  }
}

// A property naming another object: read now, resolved once the whole tree exists.
template <typename T, typename Set>
bool Link(Props& props, std::string_view key, SceneObject& from, WidgetLayoutContext& context, Set set) {
  std::string path;
  if (!props.String(key, path)) return false;
  const Where* where = Current();
  const std::string type = where ? where->type : std::string();
  ObjectHandle origin(&from);
  context.Later([origin, path, type, property = std::string(key), &context, set]() {
    SceneObject* at = origin.Get();
    if (!at) return;
    Scope scope(&context, at, type, property);
    SceneObject* target = context.Resolve(*at, path);
    if (!target) return;
    T* component = ComponentOn<T>(*target);
    if (!component) {
      Error(fmt::format("'{}' has no {}; the reference is left empty", path, ComponentName<T>()));
      return;
    }
    set(component);
  });
  return true;
}

// Adds the components of a node's "components" list to the object, through the registry.
void ReadComponents(SceneObject& object, const nlohmann::json& list, WidgetLayoutContext& context);

}  // namespace platform::layout
