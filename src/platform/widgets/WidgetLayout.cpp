// Interface trees from JSON layouts. The platform's component types and their properties:
//
//   every component   "enabled" (bool)
//   Canvas            sortingOrder
//   CanvasScaler      scaleMode ConstantPixelSize|ScaleWithScreenSize, referenceResolution [w, h],
//                     matchWidthOrHeight, scaleFactor
//   CanvasGroup       alpha, interactable, blocksRaycasts
//   RectMask          -
//   Image             color, raycastTarget, sprite, imageType Simple|Sliced|Filled,
//                     border [l, b, r, t], pixelsPerUnit, fillMethod Horizontal|Vertical|Radial360,
//                     fillOrigin, fillClockwise, fillAmount, preserveAspect
//   Text              color, raycastTarget, text, font, fontSize, alignment (UpperLeft ...
//                     LowerRight), wrap, richText, lineSpacing, bestFit, minFontSize
//   selectables       targetGraphic (path; the graphic on the object when not given),
//                     interactable, transition None|ColorTint|SpriteSwap,
//                     colors {normal, highlighted, pressed, selected, disabled, fadeDuration},
//                     sprites {highlighted, pressed, selected, disabled}
//   Button            the selectable's properties
//   Toggle            + isOn, graphic (path), group (path)
//   ToggleGroup       allowSwitchOff
//   Slider            + direction LeftToRight|RightToLeft|BottomToTop|TopToBottom,
//                     minValue (or min), maxValue (or max), value, wholeNumbers,
//                     fillRect (path), handleRect (path)
//   ScrollRect        content (path), viewport (path), horizontal, vertical,
//                     movementType Unrestricted|Elastic|Clamped, elasticity, inertia,
//                     decelerationRate, scrollSensitivity
//   Dropdown          + options [text or {"text", "image"}], value, captionText (path),
//                     captionImage (path), templateRect (path)
//   HorizontalLayoutGroup, VerticalLayoutGroup
//                     padding [left, right, top, bottom], spacing, childAlignment (as Text's
//                     alignment), childControlWidth, childControlHeight, childForceExpandWidth,
//                     childForceExpandHeight
//   LayoutElement     ignoreLayout, minSize, preferredSize, flexibleSize ([w, h]) or one axis:
//                     minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
//                     flexibleHeight
//   ContentSizeFitter horizontalFit, verticalFit Unconstrained|MinSize|PreferredSize
//   AnimationController  controller (the content path of an animator asset)
//   AudioSource       clip (sound path), volume, loop, playOnEnable, outputGroup (mixer group name)
//
// "size" in "rect" is the size delta (the size itself for an object anchored at a point).
#include "platform/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Where the reader is, for messages: the layout, the node, the component type and the property.
struct WlWhere {
  const WidgetLayoutContext* context = nullptr;
  const SceneObject* object = nullptr;
  std::string type;
  std::string property;
  const WlWhere* outer = nullptr;
};

const WlWhere*& WlCurrent() {
  static const WlWhere* current = nullptr;
  return current;
}

class WlScope {
 public:
  WlScope(const WidgetLayoutContext* context, const SceneObject* object, std::string type, std::string property = {}) {
    where_.context = context;
    where_.object = object;
    where_.type = std::move(type);
    where_.property = std::move(property);
    where_.outer = WlCurrent();
    WlCurrent() = &where_;
  }
  // The current place with another property.
  explicit WlScope(std::string property) {
    if (const WlWhere* outer = WlCurrent()) where_ = *outer;
    where_.property = std::move(property);
    where_.outer = WlCurrent();
    WlCurrent() = &where_;
  }
  ~WlScope() { WlCurrent() = where_.outer; }
  WlScope(const WlScope&) = delete;
  WlScope& operator=(const WlScope&) = delete;

 private:
  WlWhere where_;
};

std::string WlPlace() {
  const WlWhere* where = WlCurrent();
  if (!where || !where->context) return "Widget layout: ";
  std::string place = fmt::format("Layout '{}'", where->context->LayoutName());
  if (where->object) place += fmt::format(", node '{}'", where->context->NodePath(*where->object));
  if (!where->type.empty() && !where->property.empty()) {
    place += fmt::format(", {} '{}'", where->type, where->property);
  } else if (!where->type.empty()) {
    place += fmt::format(", {}", where->type);
  } else if (!where->property.empty()) {
    place += fmt::format(", '{}'", where->property);
  }
  return place + ": ";
}

void WlError(std::string_view what) { log::Error("{}{}", WlPlace(), what); }
void WlWarning(std::string_view what) { log::Warning("{}{}", WlPlace(), what); }

// A value as it stands in the file, shortened for messages.
std::string WlShown(const json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

bool WlNumbers(const json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

int WlHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool WlParseColor(const json& value, Color& out) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      const int high = WlHexDigit(text[i + 1]);
      const int low = i + 2 < text.size() ? WlHexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!WlNumbers(value, 4, channels) && !WlNumbers(value, 3, channels)) return false;
  for (float c : channels) {
    if (!(c >= 0.0f && c <= 1.0f)) return false;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// What the readers of named properties share: the entry, and the keys they were asked for (a
// key nobody asked for is most likely a typing error in the layout).
class WlProps {
 public:
  WlProps(const json& entry, std::string prefix = {}) : entry_(entry), prefix_(std::move(prefix)) {}

  // The value of a key, or none when the entry does not have it.
  const json* Find(std::string_view key) {
    asked_.insert(std::string(key));
    if (!entry_.is_object()) return nullptr;
    const auto it = entry_.find(key);
    return it == entry_.end() ? nullptr : &*it;
  }

  // Calls read(value) inside a scope naming the property; false when absent or unreadable.
  template <typename Read>
  bool With(std::string_view key, Read&& read) {
    const json* value = Find(key);
    if (!value) return false;
    WlScope scope(prefix_ + std::string(key));
    return read(*value);
  }

  bool Bool(std::string_view key, bool& out) {
    return With(key, [&](const json& v) {
      if (!v.is_boolean()) return Wrong(v, "true or false");
      out = v.get<bool>();
      return true;
    });
  }
  bool Float(std::string_view key, float& out) {
    return With(key, [&](const json& v) {
      if (!v.is_number()) return Wrong(v, "a number");
      out = v.get<float>();
      return true;
    });
  }
  bool Positive(std::string_view key, float& out) {
    return With(key, [&](const json& v) {
      if (!v.is_number() || !(v.get<float>() > 0.0f)) return Wrong(v, "a number above 0");
      out = v.get<float>();
      return true;
    });
  }
  bool Int(std::string_view key, int& out) {
    return With(key, [&](const json& v) {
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
    return With(key, [&](const json& v) {
      if (!v.is_string()) return Wrong(v, "a text");
      out = v.get<std::string>();
      return true;
    });
  }
  bool Vec2(std::string_view key, glm::vec2& out) {
    return With(key, [&](const json& v) { return ReadVec2(v, out); });
  }
  bool Vec4(std::string_view key, glm::vec4& out) {
    return With(key, [&](const json& v) {
      float numbers[4];
      if (!WlNumbers(v, 4, numbers)) return Wrong(v, "four numbers");
      out = glm::vec4(numbers[0], numbers[1], numbers[2], numbers[3]);
      return true;
    });
  }
  bool ColorOf(std::string_view key, Color& out) {
    return With(key, [&](const json& v) { return ReadColor(v, out); });
  }
  bool SpriteOf(std::string_view key, Sprite& out, glm::vec4* border = nullptr) {
    return With(key, [&](const json& v) { return ReadSprite(v, out, border); });
  }
  template <typename E>
  bool Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
    return With(key, [&](const json& v) {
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
  std::optional<WlProps> Object(std::string_view key) {
    const json* value = Find(key);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
      WlScope scope(prefix_ + std::string(key));
      Wrong(*value, "an object");
      return std::nullopt;
    }
    return WlProps(*value, prefix_ + std::string(key) + ".");
  }

  // Warns about keys that no reader asked for.
  void WarnUnknown() const {
    if (!entry_.is_object()) return;
    for (const auto& [key, value] : entry_.items()) {
      if (key == "type" || asked_.count(key) > 0) continue;
      WlWarning(fmt::format("the property '{}{}' is not known; it is ignored", prefix_, key));
    }
  }

  static bool Wrong(const json& value, std::string_view expected) {
    WlError(fmt::format("should be {}, not {}; it is ignored", expected, WlShown(value)));
    return false;
  }

 private:
  const json& entry_;
  std::string prefix_;
  std::set<std::string, std::less<>> asked_;
};

const std::initializer_list<std::pair<std::string_view, TextAnchor>> kWlAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

template <typename T>
const char* WlComponentName();
template <> const char* WlComponentName<Graphic>() { return "graphic"; }
template <> const char* WlComponentName<TextWidget>() { return "text"; }
template <> const char* WlComponentName<Image>() { return "image"; }
template <> const char* WlComponentName<ToggleGroup>() { return "toggle group"; }
template <> const char* WlComponentName<RectTransform>() { return "rect transform"; }

template <typename T>
T* WlComponentOn(SceneObject& object) {
  if constexpr (std::is_same_v<T, RectTransform>) {
    return &RectTransform::Of(object);
  } else {
    return object.GetComponent<T>();
  }
}

// A property naming another object: read now, resolved once the whole tree exists.
template <typename T, typename Set>
bool WlLink(WlProps& props, std::string_view key, SceneObject& from, WidgetLayoutContext& context, Set set) {
  std::string path;
  if (!props.String(key, path)) return false;
  const WlWhere* where = WlCurrent();
  const std::string type = where ? where->type : std::string();
  ObjectHandle origin(&from);
  context.Later([origin, path, type, property = std::string(key), &context, set]() {
    SceneObject* at = origin.Get();
    if (!at) return;
    WlScope scope(&context, at, type, property);
    SceneObject* target = context.Resolve(*at, path);
    if (!target) return;
    T* component = WlComponentOn<T>(*target);
    if (!component) {
      WlError(fmt::format("'{}' has no {}; the reference is left empty", path, WlComponentName<T>()));
      return;
    }
    set(component);
  });
  return true;
}

void WlGraphic(Graphic& graphic, WlProps& props) {
  props.ColorOf("color", graphic.color);
  props.Bool("raycastTarget", graphic.raycastTarget);
}

void WlText(TextWidget& text, WlProps& props) {
  WlGraphic(text, props);
  std::string value;
  if (props.String("text", value)) text.SetText(std::move(value));
  props.String("font", text.font);
  props.Positive("fontSize", text.fontSize);
  props.Enum("alignment", kWlAnchors, text.alignment);
  props.Bool("wrap", text.wrap);
  props.Bool("richText", text.richText);
  props.Float("lineSpacing", text.lineSpacing);
  props.Bool("bestFit", text.bestFit);
  props.Positive("minFontSize", text.minFontSize);
}

void WlImage(Image& image, WlProps& props) {
  WlGraphic(image, props);
  props.SpriteOf("sprite", image.sprite, &image.border);
  props.Enum("imageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}},
             image.type);
  props.Vec4("border", image.border);
  props.Positive("pixelsPerUnit", image.pixelsPerUnit);
  props.Enum("fillMethod",
             {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}},
             image.fillMethod);
  props.Int("fillOrigin", image.fillOrigin);
  props.Bool("fillClockwise", image.fillClockwise);
  props.Float("fillAmount", image.fillAmount);
  props.Bool("preserveAspect", image.preserveAspect);
}

void WlSelectable(Selectable& selectable, WlProps& props, WidgetLayoutContext& context) {
  props.Bool("interactable", selectable.interactable);
  props.Enum("transition",
             {{"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint},
              {"SpriteSwap", SelectionTransition::SpriteSwap}},
             selectable.transition);
  if (auto colors = props.Object("colors")) {
    ColorBlock& block = selectable.colors;
    colors->ColorOf("normal", block.normalColor);
    colors->ColorOf("highlighted", block.highlightedColor);
    colors->ColorOf("pressed", block.pressedColor);
    colors->ColorOf("selected", block.selectedColor);
    colors->ColorOf("disabled", block.disabledColor);
    colors->Float("fadeDuration", block.fadeDuration);
    colors->WarnUnknown();
  }
  if (auto sprites = props.Object("sprites")) {
    SpriteState& state = selectable.sprites;
    sprites->SpriteOf("highlighted", state.highlighted);
    sprites->SpriteOf("pressed", state.pressed);
    sprites->SpriteOf("selected", state.selected);
    sprites->SpriteOf("disabled", state.disabled);
    sprites->WarnUnknown();
  }
  Handle<Selectable> self(&selectable);
  const bool linked = WlLink<Graphic>(props, "targetGraphic", selectable.Object(), context,
                                      [self](Graphic* graphic) {
                                        if (Selectable* s = self.Get()) s->targetGraphic = graphic;
                                      });
  if (!linked) {
    // Without one the selectable shows its state on the graphic of its own object.
    context.Later([self]() {
      Selectable* s = self.Get();
      if (s && !s->targetGraphic) s->targetGraphic = s->Object().GetComponent<Graphic>();
    });
  }
}

void WlRect(SceneObject& object, WlProps& props) {
  RectTransform& rect = RectTransform::Of(object);
  bool stretch = false;
  if (props.Bool("stretch", stretch) && stretch) rect.Stretch();
  props.Vec2("anchorMin", rect.anchorMin);
  props.Vec2("anchorMax", rect.anchorMax);
  props.Vec2("pivot", rect.pivot);
  props.Vec2("size", rect.sizeDelta);
  props.Vec2("position", rect.anchoredPosition);
  glm::vec2 offset{0.0f};
  if (props.Vec2("offsetMin", offset)) rect.SetOffsetMin(offset);
  if (props.Vec2("offsetMax", offset)) rect.SetOffsetMax(offset);
  glm::vec2 scale{1.0f};
  if (props.Vec2("scale", scale)) object.SetLocalScale({scale.x, scale.y, object.LocalScale().z});
  props.WarnUnknown();
}

// The platform's component types.
template <typename T, typename Apply>
WidgetComponentRegistry::Factory WlMake(Apply apply) {
  return [apply](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    WlProps props(entry);
    T& component = object.AddComponent<T>();
    apply(component, props, context);
    props.Find("enabled");  // every component's, read by the node
    props.WarnUnknown();
  };
}

using WlFactories = std::map<std::string, WidgetComponentRegistry::Factory, std::less<>>;

void WlScrollRect(ScrollRect& s, WlProps& p, WidgetLayoutContext& c) {
  Handle<ScrollRect> self(&s);
  WlLink<RectTransform>(p, "content", s.Object(), c, [self](RectTransform* r) {
    if (ScrollRect* sr = self.Get()) sr->content = r;
  });
  WlLink<RectTransform>(p, "viewport", s.Object(), c, [self](RectTransform* r) {
    if (ScrollRect* sr = self.Get()) sr->viewport = r;
  });
  p.Bool("horizontal", s.horizontal);
  p.Bool("vertical", s.vertical);
  p.Enum("movementType",
         {{"Unrestricted", ScrollRect::MovementType::Unrestricted}, {"Elastic", ScrollRect::MovementType::Elastic},
          {"Clamped", ScrollRect::MovementType::Clamped}},
         s.movementType);
  p.Float("elasticity", s.elasticity);
  p.Bool("inertia", s.inertia);
  p.Float("decelerationRate", s.decelerationRate);
  p.Float("scrollSensitivity", s.scrollSensitivity);
}

void WlAddLayoutGroup(LayoutGroup& group, WlProps& props) {
  glm::vec4 padding{0.0f};
  if (props.Vec4("padding", padding)) group.padding = {padding.x, padding.y, padding.z, padding.w};
  props.Float("spacing", group.spacing);
  props.Enum("childAlignment", kWlAnchors, group.childAlignment);
  props.Bool("childControlWidth", group.childControlWidth);
  props.Bool("childControlHeight", group.childControlHeight);
  props.Bool("childForceExpandWidth", group.childForceExpandWidth);
  props.Bool("childForceExpandHeight", group.childForceExpandHeight);
}

WlFactories WlBuiltIns() {
  WlFactories f;
  f["Canvas"] = WlMake<Canvas>([](Canvas& c, WlProps& p, WidgetLayoutContext&) { p.Int("sortingOrder", c.sortingOrder); });
  f["CanvasScaler"] = WlMake<CanvasScaler>([](CanvasScaler& c, WlProps& p, WidgetLayoutContext&) {
    p.Enum("scaleMode",
           {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}},
           c.scaleMode);
    p.Vec2("referenceResolution", c.referenceResolution);
    p.Float("matchWidthOrHeight", c.matchWidthOrHeight);
    p.Positive("scaleFactor", c.scaleFactor);
  });
  f["CanvasGroup"] = WlMake<CanvasGroup>([](CanvasGroup& g, WlProps& p, WidgetLayoutContext&) {
    p.Float("alpha", g.alpha);
    p.Bool("interactable", g.interactable);
    p.Bool("blocksRaycasts", g.blocksRaycasts);
  });
  f["RectMask"] = WlMake<RectMask>([](RectMask&, WlProps&, WidgetLayoutContext&) {});
  f["Image"] = WlMake<Image>([](Image& i, WlProps& p, WidgetLayoutContext&) { WlImage(i, p); });
  f["Text"] = WlMake<TextWidget>([](TextWidget& t, WlProps& p, WidgetLayoutContext&) { WlText(t, p); });
  f["Button"] = WlMake<Button>([](Button& b, WlProps& p, WidgetLayoutContext& c) { WlSelectable(b, p, c); });
  f["Toggle"] = WlMake<Toggle>([](Toggle& t, WlProps& p, WidgetLayoutContext& c) {
    WlSelectable(t, p, c);
    Handle<Toggle> self(&t);
    WlLink<Graphic>(p, "graphic", t.Object(), c, [self](Graphic* g) {
      if (Toggle* s = self.Get()) s->graphic = g;
    });
    WlLink<ToggleGroup>(p, "group", t.Object(), c, [self](ToggleGroup* g) {
      if (Toggle* s = self.Get()) s->group = g;
    });
    bool on = false;
    // Once the check mark and the group are known.
    if (p.Bool("isOn", on)) {
      c.Later([self, on]() {
        if (Toggle* s = self.Get()) s->SetIsOn(on, false);
      });
    }
  });
  f["ToggleGroup"] = WlMake<ToggleGroup>([](ToggleGroup& g, WlProps& p, WidgetLayoutContext&) { p.Bool("allowSwitchOff", g.allowSwitchOff); });
  f["Slider"] = WlMake<Slider>([](Slider& s, WlProps& p, WidgetLayoutContext& c) {
    WlSelectable(s, p, c);
    p.Enum("direction",
           {{"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft},
            {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom}},
           s.direction);
    if (!p.Float("minValue", s.minValue)) p.Float("min", s.minValue);
    if (!p.Float("maxValue", s.maxValue)) p.Float("max", s.maxValue);
    p.Bool("wholeNumbers", s.wholeNumbers);
    Handle<Slider> self(&s);
    WlLink<RectTransform>(p, "fillRect", s.Object(), c, [self](RectTransform* r) {
      if (Slider* sl = self.Get()) sl->fillRect = r;
    });
    WlLink<RectTransform>(p, "handleRect", s.Object(), c, [self](RectTransform* r) {
      if (Slider* sl = self.Get()) sl->handleRect = r;
    });
    float value = 0.0f;
    // Once the fill and the handle are known, so that they show it.
    if (p.Float("value", value)) {
      c.Later([self, value]() {
        if (Slider* sl = self.Get()) sl->SetValue(value, false);
      });
    }
  });
  f["ScrollRect"] = WlMake<ScrollRect>([](ScrollRect& s, WlProps& p, WidgetLayoutContext& c) { WlScrollRect(s, p, c); });
  f["Dropdown"] = WlMake<Dropdown>([](Dropdown& d, WlProps& p, WidgetLayoutContext& c) {
    WlSelectable(d, p, c);
    p.With("options", [&](const json& list) {
      if (!list.is_array()) return WlProps::Wrong(list, "a list of options");
      d.options.clear();
      for (const json& item : list) {
        DropdownOption option;
        if (item.is_string()) {
          option.text = item.get<std::string>();
        } else if (item.is_object() && item.contains("text") && item["text"].is_string()) {
          option.text = item["text"].get<std::string>();
          WlProps optionProps(item, "options.");
          optionProps.Find("text");
          optionProps.SpriteOf("image", option.image);
          optionProps.WarnUnknown();
        } else {
          WlProps::Wrong(item, "a text or {\"text\", \"image\"}");
          continue;
        }
        d.options.push_back(std::move(option));
      }
      return true;
    });
    Handle<Dropdown> self(&d);
    WlLink<TextWidget>(p, "captionText", d.Object(), c, [self](TextWidget* t) {
      if (Dropdown* dd = self.Get()) dd->captionText = t;
    });
    WlLink<Image>(p, "captionImage", d.Object(), c, [self](Image* i) {
      if (Dropdown* dd = self.Get()) dd->captionImage = i;
    });
    WlLink<RectTransform>(p, "templateRect", d.Object(), c, [self](RectTransform* r) {
      if (Dropdown* dd = self.Get()) dd->templateRect = r;
    });
    int value = 0;
    const bool hasValue = p.Int("value", value);
    // Once the caption is known, so that it shows the chosen option.
    c.Later([self, hasValue, value]() {
      Dropdown* dd = self.Get();
      if (!dd) return;
      if (hasValue) dd->SetValue(value, false);
      dd->RefreshShownValue();
    });
  });
  f["HorizontalLayoutGroup"] = WlMake<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g, WlProps& p, WidgetLayoutContext&) { WlAddLayoutGroup(g, p); });
  f["VerticalLayoutGroup"] = WlMake<VerticalLayoutGroup>([](VerticalLayoutGroup& g, WlProps& p, WidgetLayoutContext&) { WlAddLayoutGroup(g, p); });
  f["LayoutElement"] = WlMake<LayoutElement>([](LayoutElement& e, WlProps& p, WidgetLayoutContext&) {
    p.Bool("ignoreLayout", e.ignoreLayout);
    p.Vec2("minSize", e.minSize);
    p.Vec2("preferredSize", e.preferredSize);
    p.Vec2("flexibleSize", e.flexibleSize);
    p.Float("minWidth", e.minSize.x);
    p.Float("minHeight", e.minSize.y);
    p.Float("preferredWidth", e.preferredSize.x);
    p.Float("preferredHeight", e.preferredSize.y);
    p.Float("flexibleWidth", e.flexibleSize.x);
    p.Float("flexibleHeight", e.flexibleSize.y);
  });
  f["ContentSizeFitter"] = WlMake<ContentSizeFitter>([](ContentSizeFitter& fitter, WlProps& p, WidgetLayoutContext&) {
    const std::initializer_list<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
    p.Enum("horizontalFit", modes, fitter.horizontalFit);
    p.Enum("verticalFit", modes, fitter.verticalFit);
  });
  f["AnimationController"] = WlMake<AnimationController>([](AnimationController& a, WlProps& p, WidgetLayoutContext&) {
    std::string path;
    if (!p.String("controller", path)) return;
    WlScope scope("controller");
    if (auto graph = LoadAnimationGraph(path)) {
      a.SetGraph(std::move(*graph));
    } else {
      WlError(fmt::format("no usable animator at '{}'; the controller has no states", path));
    }
  });
  f["AudioSource"] = WlMake<AudioSource>([](AudioSource& s, WlProps& p, WidgetLayoutContext&) {
    std::string clip;
    if (p.String("clip", clip)) {
      WlScope scope("clip");
      s.clip = Resources::Current().LoadAudioClip(clip);
      if (!s.clip) WlError(fmt::format("the sound '{}' was not found", clip));
    }
    p.Float("volume", s.volume);
    p.Bool("loop", s.loop);
    p.Bool("playOnEnable", s.playOnEnable);
    std::string group;
    if (p.String("outputGroup", group)) {
      WlScope scope("outputGroup");
      s.outputGroup = Engine::Current().Audio().FindGroup(group);
      if (!s.outputGroup) WlWarning(fmt::format("the mixer has no group '{}'; the source plays on the master level", group));
    }
  });
  return f;
}

WlFactories& WlRegistry() {
  static WlFactories registry = WlBuiltIns();
  return registry;
}

void WlComponents(SceneObject& object, const json& list, WidgetLayoutContext& context) {
  if (!list.is_array()) {
    WlScope scope("components");
    WlProps::Wrong(list, "a list of components");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      WlScope scope(fmt::format("components[{}]", i));
      WlError(fmt::format("a component needs a \"type\", not {}; it is skipped", WlShown(entry)));
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    WlScope scope(&context, &object, typeName);
    const WidgetComponentRegistry::Factory* factory = WidgetComponentRegistry::Find(typeName);
    if (!factory) {
      WlError("the component type is not known; it is skipped");
      continue;
    }
    const size_t before = object.Components().size();
    try {
      (*factory)(object, entry, context);
    } catch (const std::exception& e) {
      WlError(fmt::format("couldn't be set up: {}", e.what()));
      continue;
    }
    const auto enabled = entry.find("enabled");
    if (enabled != entry.end()) {
      if (!enabled->is_boolean()) {
        WlScope property("enabled");
        WlProps::Wrong(*enabled, "true or false");
      } else if (object.Components().size() > before) {
        object.Components()[before]->SetEnabled(enabled->get<bool>());
      }
    }
  }
}

}  // namespace

// Context.

std::string WidgetLayoutContext::NodePath(const SceneObject& object) const {
  const SceneObject* root = root_.Get();
  std::string path = object.Name();
  for (const SceneObject* at = &object; at != root && at->Parent(); at = at->Parent()) {
    path = at->Parent()->Name() + "/" + path;
  }
  return path;
}

void ResolvePathLater(SceneObject& object, const nlohmann::json& entry, std::string_view key, WidgetLayoutContext& context,
                      std::function<void(SceneObject& target, const std::string& path)> found) {
  const auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_string()) {
    log::Error("Layout '{}': '{}' of {} should be a child path; skipped", context.LayoutName(), key,
               entry.value("type", std::string()));
    return;
  }
  ObjectHandle self(&object);
  context.Later([self, &context, found = std::move(found), path = it->get<std::string>()] {
    if (SceneObject* from = self.Get()) {
      if (SceneObject* target = context.Resolve(*from, path)) found(*target, path);
    }
  });
}

SceneObject* WidgetLayoutContext::Resolve(SceneObject& from, std::string_view path) const {
  std::optional<WlScope> scope;
  if (!WlCurrent()) scope.emplace(this, &from, std::string());
  SceneObject* at = &from;
  std::string_view rest = path;
  while (rest == ".." || rest.starts_with("../")) {
    at = at->Parent();
    if (!at) {
      WlError(fmt::format("the path '{}' leaves the tree; the reference is left empty", path));
      return nullptr;
    }
    rest.remove_prefix(std::min<size_t>(rest.size(), 3));
  }
  if (rest.empty()) return at;
  SceneObject* found = at->FindChild(rest);
  if (!found) WlError(fmt::format("no object at the path '{}'; the reference is left empty", path));
  return found;
}

bool WidgetLayoutContext::BeginInclude(const std::string& path) {
  if (std::find(including_.begin(), including_.end(), path) != including_.end() || including_.size() >= 8) return false;
  including_.push_back(path);
  return true;
}

void WidgetLayoutContext::RunLater() {
  // A step may ask for more steps; they run too.
  while (!later_.empty()) {
    std::vector<std::function<void()>> steps;
    steps.swap(later_);
    for (auto& step : steps) step();
  }
}

// Registry.

void WidgetComponentRegistry::Register(std::string type, Factory factory) {
  if (!factory) throw std::invalid_argument("A widget component type needs a factory: " + type);
  WlRegistry()[std::move(type)] = std::move(factory);
}

bool WidgetComponentRegistry::Has(std::string_view type) { return Find(type) != nullptr; }

const WidgetComponentRegistry::Factory* WidgetComponentRegistry::Find(std::string_view type) {
  const WlFactories& registry = WlRegistry();
  const auto it = registry.find(type);
  return it == registry.end() ? nullptr : &it->second;
}

// Property readers.

bool ReadColor(const nlohmann::json& value, Color& out) {
  if (WlParseColor(value, out)) return true;
  WlError(fmt::format("should be a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1), not {}; it is ignored",
                      WlShown(value)));
  return false;
}

bool ReadVec2(const nlohmann::json& value, glm::vec2& out) {
  float numbers[2];
  if (!WlNumbers(value, 2, numbers)) return WlProps::Wrong(value, "two numbers");
  out = glm::vec2(numbers[0], numbers[1]);
  return true;
}

bool ReadSprite(const nlohmann::json& value, Sprite& out, glm::vec4* border) {
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
    out = Sprite{};  // no picture: a plain colour
    return true;
  }
  std::string path;
  const json* rect = nullptr;
  const json* spriteBorder = nullptr;
  if (value.is_string()) {
    path = value.get<std::string>();
  } else if (value.is_object() && value.contains("texture") && value["texture"].is_string()) {
    path = value["texture"].get<std::string>();
    for (const auto& [key, item] : value.items()) {
      if (key == "rect") {
        rect = &item;
      } else if (key == "border") {
        spriteBorder = &item;
      } else if (key != "texture") {
        WlWarning(fmt::format("the sprite property '{}' is not known; it is ignored", key));
      }
    }
  } else {
    return WlProps::Wrong(value, "a texture path or {\"texture\", \"rect\", \"border\"}");
  }
  float rectNumbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (rect && (!WlNumbers(*rect, 4, rectNumbers) || rectNumbers[2] < 0.0f || rectNumbers[3] < 0.0f)) {
    return WlProps::Wrong(*rect, "a sprite rect [x, y, width, height]");
  }
  float borderNumbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (spriteBorder && !WlNumbers(*spriteBorder, 4, borderNumbers)) {
    return WlProps::Wrong(*spriteBorder, "a sprite border [left, bottom, right, top]");
  }
  auto texture = Resources::Current().LoadTexture(path);
  if (!texture) {
    WlError(fmt::format("the texture '{}' was not found; the sprite is left as it was", path));
    return false;
  }
  Sprite sprite;
  sprite.texture = texture;
  if (rect) {
    sprite.rectPosition = {rectNumbers[0], rectNumbers[1]};
    sprite.rectSize = {rectNumbers[2], rectNumbers[3]};
  } else {
    sprite.rectSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  }
  out = std::move(sprite);
  if (spriteBorder && border) *border = glm::vec4(borderNumbers[0], borderNumbers[1], borderNumbers[2], borderNumbers[3]);
  return true;
}

// Properties of widget kinds, for game components derived from them.

namespace {
// The place to name when a game factory calls the helpers below outside a layout build.
void WlEnter(std::optional<WlScope>& scope, const SceneObject& object, const nlohmann::json& entry,
             WidgetLayoutContext& context) {
  const WlWhere* where = WlCurrent();
  if (where && where->object == &object) return;
  const auto type = entry.is_object() ? entry.find("type") : entry.end();
  scope.emplace(&context, &object, type != entry.end() && type->is_string() ? type->get<std::string>() : std::string());
}
}  // namespace

void ApplyGraphicProperties(Graphic& graphic, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<WlScope> scope;
  WlEnter(scope, graphic.Object(), entry, context);
  WlProps props(entry);
  WlGraphic(graphic, props);
}

void ApplyTextProperties(TextWidget& text, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<WlScope> scope;
  WlEnter(scope, text.Object(), entry, context);
  WlProps props(entry);
  WlText(text, props);
}

void ApplyImageProperties(Image& image, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<WlScope> scope;
  WlEnter(scope, image.Object(), entry, context);
  WlProps props(entry);
  WlImage(image, props);
}

void ApplyScrollRectProperties(ScrollRect& scroll, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<WlScope> scope;
  WlEnter(scope, scroll.Object(), entry, context);
  WlProps props(entry);
  WlScrollRect(scroll, props, context);
}

void ApplySelectableProperties(Selectable& selectable, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<WlScope> scope;
  WlEnter(scope, selectable.Object(), entry, context);
  WlProps props(entry);
  WlSelectable(selectable, props, context);
}

// Nodes.

// Builds the root node of another layout file into the object.
void WlInclude(SceneObject& object, const std::string& path, WidgetLayoutContext& context) {
  const auto text = Resources::Current().LoadText(path);
  if (!text) {
    WlError(fmt::format("the included layout '{}' was not found", path));
    return;
  }
  const json data = json::parse(*text, nullptr, false);
  const auto root = data.is_object() ? data.find("root") : data.end();
  if (root == data.end() || !root->is_object()) {
    WlError(fmt::format("the included layout '{}' has no \"root\" node", path));
    return;
  }
  if (!context.BeginInclude(path)) {
    WlError(fmt::format("the layout '{}' includes itself; it is not included again", path));
    return;
  }
  BuildWidgetNode(object, *root, context);
  context.EndInclude();
}

void BuildWidgetNode(SceneObject& object, const nlohmann::json& node, WidgetLayoutContext& context) {
  // The fields are all set before any creation hook runs.
  SceneGraph::Batch batch(object.Graph());
  const bool outermost = context.depth_ == 0;
  if (outermost) context.root_ = &object;
  ++context.depth_;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } guard{context.depth_};

  RectTransform::Of(object);
  {
    WlScope scope(&context, &object, std::string());
    if (!node.is_object()) {
      WlError(fmt::format("a node should be a JSON object, not {}; it is left empty", WlShown(node)));
    } else {
      WlProps props(node);
      std::string include;
      if (props.String("include", include)) WlInclude(object, include, context);
      std::string name;
      if (props.String("name", name)) object.SetName(std::move(name));
      bool active = true;
      // Before the components, so that an inactive node's components wait until it is shown.
      if (props.Bool("active", active) && !active) object.SetActive(false);
      if (auto rect = props.Object("rect")) WlRect(object, *rect);
      if (const json* components = props.Find("components")) WlComponents(object, *components, context);
      if (const json* children = props.Find("children")) {
        if (!children->is_array()) {
          WlScope property("children");
          WlProps::Wrong(*children, "a list of nodes");
        } else {
          for (const json& child : *children) {
            std::string childName = "Node";
            if (child.is_object() && child.contains("name") && child["name"].is_string()) childName = child["name"].get<std::string>();
            SceneObject& made = object.Graph().CreateObject(std::move(childName), &object);
            BuildWidgetNode(made, child, context);
          }
        }
      }
      props.WarnUnknown();
    }
  }
  if (outermost) context.RunLater();
}

void RegisterWidgetLayoutBuilder(Resources& resources) {
  resources.RegisterBuilder("WidgetLayout", [](SceneObject& root, const nlohmann::json& layout) {
    WidgetLayoutContext context(root.Name());
    const auto node = layout.is_object() ? layout.find("root") : layout.end();
    if (node == layout.end() || !node->is_object()) {
      log::Error("Layout '{}' has no \"root\" node; it is built empty", context.LayoutName());
      RectTransform::Of(root);
      return;
    }
    BuildWidgetNode(root, *node, context);
  });
}

}  // namespace platform
