// The platform's component types in widget layouts, and their properties:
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
//   HorizontalLayoutGroup, VerticalLayoutGroup,
//   GridLayoutGroup (also cellSize, rowSpacing, columns)
//                     padding [left, right, top, bottom], spacing, childAlignment (as Text's
//                     alignment), childControlWidth, childControlHeight, childForceExpandWidth,
//                     childForceExpandHeight
//   LayoutElement     ignoreLayout, minSize, preferredSize, flexibleSize ([w, h]) or one axis:
//                     minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
//                     flexibleHeight
//   ContentSizeFitter horizontalFit, verticalFit Unconstrained|MinSize|PreferredSize,
//                     atLeastParent (never smaller than the parent along the fitted axes)
//   AnimationController  controller (the content path of an animator asset)
//   AudioSource       clip (sound path), volume, loop, playOnEnable, outputGroup (mixer group name)
#include "platform/widgets/WidgetLayoutProps.h"

#include <exception>
#include <map>

#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/ScrollRect.h"

namespace platform {
namespace layout {
namespace {

using json = nlohmann::json;

// ReadText and ReadImage both start here, so the two kinds take these keys alike. Like the other
// Read helpers it never calls WarnUnknown on the Props it was given: the caller may still have
// keys of its own to read, and a warning now would name those as unknown.
void ReadGraphic(Graphic& graphic, Props& props) {
  props.ColorOf("color", graphic.color);
  props.Bool("raycastTarget", graphic.raycastTarget);
}

void ReadText(TextWidget& text, Props& props) {
  ReadGraphic(text, props);
  std::string value;
  // The text goes through a local, so SetText runs only when the entry gave a usable one;
  // otherwise the widget keeps the text it had.
  if (props.String("text", value)) text.SetText(std::move(value));
  props.String("font", text.font);
  props.Positive("fontSize", text.fontSize);
  props.Enum("alignment", kAnchors, text.alignment);
  props.Bool("wrap", text.wrap);
  props.Bool("richText", text.richText);
  props.Float("lineSpacing", text.lineSpacing);
  props.Bool("bestFit", text.bestFit);
  props.Positive("minFontSize", text.minFontSize);
}

void ReadImage(Image& image, Props& props) {
  ReadGraphic(image, props);
  // The sprite comes before the "border" key because both write image.border and the later one
  // wins. With a sprite border of [4, 4, 4, 4] and a "border" of [8, 8, 8, 8] the image ends with
  // 8 on each side.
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

// Shared by Button, Toggle, Slider, Dropdown and ApplySelectableProperties. Plain values are set
// at once, but targetGraphic has to wait for the finished tree, so it is still unset when this
// returns, unless the component already had one.
void ReadSelectable(Selectable& selectable, Props& props, WidgetLayoutContext& context) {
  props.Bool("interactable", selectable.interactable);
  props.Enum("transition",
             {{"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint},
              {"SpriteSwap", SelectionTransition::SpriteSwap}},
             selectable.transition);
  // The nested object has a Props of its own, so its unknown keys must be reported here; the
  // WarnUnknown in Make looks only at the keys of the entry itself.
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
  // No border target is passed for these, unlike the sprite in ReadImage.
  if (auto sprites = props.Object("sprites")) {
    SpriteState& state = selectable.sprites;
    sprites->SpriteOf("highlighted", state.highlighted);
    sprites->SpriteOf("pressed", state.pressed);
    sprites->SpriteOf("selected", state.selected);
    sprites->SpriteOf("disabled", state.disabled);
    sprites->WarnUnknown();
  }
  // The steps below run after this function has returned, when the component may be gone. They
  // hold a handle instead of the reference and test what Get() returns before they write.
  Handle<Selectable> self(&selectable);
  const bool linked = Link<Graphic>(props, "targetGraphic", selectable.Object(), context,
                                      [self](Graphic* graphic) {
                                        if (Selectable* s = self.Get()) s->targetGraphic = graphic;
                                      });
  // The search has to wait as well: a Button entry may stand before the Image entry of the same
  // object, and GetComponent would find no graphic yet. A targetGraphic that is already set is
  // kept.
  if (!linked) {
    // Without one the selectable shows its state on the graphic of its own object.
    context.Later([self]() {
      Selectable* s = self.Get();
      if (s && !s->targetGraphic) s->targetGraphic = s->Object().GetComponent<Graphic>();
    });
  }
}


// The platform's component types.
template <typename T, typename Apply>
WidgetComponentRegistry::Factory Make(Apply apply) {
  // Wraps an apply function into a factory: it adds the component, lets apply read its keys, then
  // reports the keys nobody asked for. The order matters, as WarnUnknown must come after the last
  // read. If apply throws, the component stays on the object with the values set so far, and
  // ReadComponents logs the failure.
  return [apply](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    Props props(entry);
    T& component = object.AddComponent<T>();
    apply(component, props, context);
    // Looking the key up marks it as known; without this WarnUnknown would complain about every
    // entry that has "enabled".
    props.Find("enabled");  // every component's, read by the node
    props.WarnUnknown();
  };
}

using Factories = std::map<std::string, WidgetComponentRegistry::Factory, std::less<>>;

// Used by the "ScrollRect" factory and by ApplyScrollRectProperties. The switches and numbers are
// set at once; content and viewport are child paths and get their targets later, through the
// handle, since the children are not built yet.
void ReadScrollRect(ScrollRect& s, Props& p, WidgetLayoutContext& c) {
  Handle<ScrollRect> self(&s);
  Link<RectTransform>(p, "content", s.Object(), c, [self](RectTransform* r) {
    if (ScrollRect* sr = self.Get()) sr->content = r;
  });
  Link<RectTransform>(p, "viewport", s.Object(), c, [self](RectTransform* r) {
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

// The part that the horizontal, vertical and grid groups have in common. childAlignment uses the
// same table of names as the alignment of a Text.
void ReadLayoutGroup(LayoutGroup& group, Props& props) {
  glm::vec4 padding{0.0f};
  // The four numbers are left, right, top, bottom, not the left, bottom, right, top of an image
  // border: [10, 20, 5, 0] means 10 at the left, 20 at the right, 5 at the top and none at the
  // bottom. The local is copied only after a good read, so a malformed list leaves the group's
  // padding alone.
  if (props.Vec4("padding", padding)) group.padding = {padding.x, padding.y, padding.z, padding.w};
  props.Float("spacing", group.spacing);
  props.Enum("childAlignment", kAnchors, group.childAlignment);
  props.Bool("childControlWidth", group.childControlWidth);
  props.Bool("childControlHeight", group.childControlHeight);
  props.Bool("childForceExpandWidth", group.childForceExpandWidth);
  props.Bool("childForceExpandHeight", group.childForceExpandHeight);
}

// Builds the table of the platform's types, one factory per type name. Registry() calls it once; a
// type added here should also go into the list at the top of the file. Each lambda reads only its
// own keys, since Make deals with "enabled" and unknown ones.
Factories BuiltIns() {
  Factories f;
  f["Canvas"] = Make<Canvas>([](Canvas& c, Props& p, WidgetLayoutContext&) { p.Int("sortingOrder", c.sortingOrder); });
  f["CanvasScaler"] = Make<CanvasScaler>([](CanvasScaler& c, Props& p, WidgetLayoutContext&) {
    p.Enum("scaleMode",
           {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}},
           c.scaleMode);
    p.Vec2("referenceResolution", c.referenceResolution);
    p.Float("matchWidthOrHeight", c.matchWidthOrHeight);
    p.Positive("scaleFactor", c.scaleFactor);
  });
  f["CanvasGroup"] = Make<CanvasGroup>([](CanvasGroup& g, Props& p, WidgetLayoutContext&) {
    p.Float("alpha", g.alpha);
    p.Bool("interactable", g.interactable);
    p.Bool("blocksRaycasts", g.blocksRaycasts);
  });
  // It has no keys of its own, but goes through Make like the rest, so "enabled" is accepted and
  // any other key is reported.
  f["RectMask"] = Make<RectMask>([](RectMask&, Props&, WidgetLayoutContext&) {});
  f["Image"] = Make<Image>([](Image& i, Props& p, WidgetLayoutContext&) { ReadImage(i, p); });
  f["Text"] = Make<TextWidget>([](TextWidget& t, Props& p, WidgetLayoutContext&) { ReadText(t, p); });
  f["Button"] = Make<Button>([](Button& b, Props& p, WidgetLayoutContext& c) { ReadSelectable(b, p, c); });
  f["Toggle"] = Make<Toggle>([](Toggle& t, Props& p, WidgetLayoutContext& c) {
    ReadSelectable(t, p, c);
    Handle<Toggle> self(&t);
    // Both links are queued before the isOn step below, which counts on them being done.
    Link<Graphic>(p, "graphic", t.Object(), c, [self](Graphic* g) {
      if (Toggle* s = self.Get()) s->graphic = g;
    });
    Link<ToggleGroup>(p, "group", t.Object(), c, [self](ToggleGroup* g) {
      if (Toggle* s = self.Get()) s->group = g;
    });
    // The later step is queued only when isOn was given; without the key the toggle keeps its own
    // state and SetIsOn is not called.
    bool on = false;
    // Once the check mark and the group are known.
    if (p.Bool("isOn", on)) {
      c.Later([self, on]() {
        if (Toggle* s = self.Get()) s->SetIsOn(on, false);
      });
    }
  });
  f["ToggleGroup"] = Make<ToggleGroup>([](ToggleGroup& g, Props& p, WidgetLayoutContext&) { p.Bool("allowSwitchOff", g.allowSwitchOff); });
  f["Slider"] = Make<Slider>([](Slider& s, Props& p, WidgetLayoutContext& c) {
    ReadSelectable(s, p, c);
    p.Enum("direction",
           {{"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft},
            {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom}},
           s.direction);
    // The short name is tried only when the long one gave no number. With "minValue": 1 and "min":
    // 0 the minimum is 1, and "min" is never read.
    if (!p.Float("minValue", s.minValue)) p.Float("min", s.minValue);
    if (!p.Float("maxValue", s.maxValue)) p.Float("max", s.maxValue);
    // The range and wholeNumbers are set now and the value in a later step, so SetValue meets the
    // final limits whatever the order of the keys in the file.
    p.Bool("wholeNumbers", s.wholeNumbers);
    Handle<Slider> self(&s);
    Link<RectTransform>(p, "fillRect", s.Object(), c, [self](RectTransform* r) {
      if (Slider* sl = self.Get()) sl->fillRect = r;
    });
    Link<RectTransform>(p, "handleRect", s.Object(), c, [self](RectTransform* r) {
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
  f["ScrollRect"] = Make<ScrollRect>([](ScrollRect& s, Props& p, WidgetLayoutContext& c) { ReadScrollRect(s, p, c); });
  f["Dropdown"] = Make<Dropdown>([](Dropdown& d, Props& p, WidgetLayoutContext& c) {
    ReadSelectable(d, p, c);
    p.With("options", [&](const json& list) {
      // This test stands before the clear, so a value that is not a list leaves the existing
      // options untouched. A good list replaces them instead of adding to them.
      if (!list.is_array()) return Props::Wrong(list, "a list of options");
      d.options.clear();
      for (const json& item : list) {
        DropdownOption option;
        if (item.is_string()) {
          option.text = item.get<std::string>();
        } else if (item.is_object() && item.contains("text") && item["text"].is_string()) {
          // The test for "text" above has to come first: the item is const, and operator[] on a
          // const json object must not be used with a missing key.
          option.text = item["text"].get<std::string>();
          Props optionProps(item, "options.");
          // The text was already read directly; this lookup only keeps WarnUnknown from reporting
          // it.
          optionProps.Find("text");
          optionProps.SpriteOf("image", option.image);
          optionProps.WarnUnknown();
        } else {
          Props::Wrong(item, "a text or {\"text\", \"image\"}");
          // A malformed option is left out and the later ones move up. From ["A", 5, "C"] the
          // options are A and C, so a "value" of 1 selects C.
          continue;
        }
        d.options.push_back(std::move(option));
      }
      return true;
    });
    Handle<Dropdown> self(&d);
    Link<TextWidget>(p, "captionText", d.Object(), c, [self](TextWidget* t) {
      if (Dropdown* dd = self.Get()) dd->captionText = t;
    });
    Link<Image>(p, "captionImage", d.Object(), c, [self](Image* i) {
      if (Dropdown* dd = self.Get()) dd->captionImage = i;
    });
    Link<RectTransform>(p, "templateRect", d.Object(), c, [self](RectTransform* r) {
      if (Dropdown* dd = self.Get()) dd->templateRect = r;
    });
    int value = 0;
    // The step is queued with or without a value, because the caption has to be refreshed in both
    // cases. hasValue tells a given 0 from an absent key, in which case the dropdown's own value
    // stays.
    const bool hasValue = p.Int("value", value);
    // Once the caption is known, so that it shows the chosen option.
    c.Later([self, hasValue, value]() {
      Dropdown* dd = self.Get();
      if (!dd) return;
      if (hasValue) dd->SetValue(value, false);
      dd->RefreshShownValue();
    });
  });
  f["HorizontalLayoutGroup"] = Make<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g, Props& p, WidgetLayoutContext&) { ReadLayoutGroup(g, p); });
  f["VerticalLayoutGroup"] = Make<VerticalLayoutGroup>([](VerticalLayoutGroup& g, Props& p, WidgetLayoutContext&) { ReadLayoutGroup(g, p); });
  f["GridLayoutGroup"] = Make<GridLayoutGroup>([](GridLayoutGroup& g, Props& p, WidgetLayoutContext&) {
    ReadLayoutGroup(g, p);
    p.Vec2("cellSize", g.cellSize);
    p.Float("rowSpacing", g.rowSpacing);
    p.Int("columns", g.columns);
    // The clamp runs even when the key is absent. 0 or -3 columns become 1, and 5000 become 1000.
    g.columns = std::clamp(g.columns, 1, 1000);
  });
  f["LayoutElement"] = Make<LayoutElement>([](LayoutElement& e, Props& p, WidgetLayoutContext&) {
    // The pairs are read before the single axes, so an axis key overrides its half of the pair:
    // "minSize": [10, 20] with "minWidth": 50 gives a minimum of 50 by 20.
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
  f["ContentSizeFitter"] = Make<ContentSizeFitter>([](ContentSizeFitter& fitter, Props& p, WidgetLayoutContext&) {
    // Named once because both axes take the same words. The array behind an initializer_list
    // variable lives as long as the variable, so both reads may use it.
    const std::initializer_list<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
    p.Enum("horizontalFit", modes, fitter.horizontalFit);
    p.Enum("verticalFit", modes, fitter.verticalFit);
    p.Bool("atLeastParent", fitter.atLeastParent);
  });
  f["AnimationController"] = Make<AnimationController>([](AnimationController& a, Props& p, WidgetLayoutContext&) {
    std::string path;
    // Leaves only this lambda: Make still checks for unknown keys afterwards. Without a path no
    // graph is set and nothing is logged here.
    if (!p.String("controller", path)) return;
    Scope scope("controller");
    if (auto graph = LoadAnimationGraph(path)) {
      a.SetGraph(std::move(*graph));
    } else {
      Error(fmt::format("no usable animator at '{}'; the controller has no states", path));
    }
  });
  f["AudioSource"] = Make<AudioSource>([](AudioSource& s, Props& p, WidgetLayoutContext&) {
    std::string clip;
    if (p.String("clip", clip)) {
      // The scope ends with this block, so messages about the properties read after it don't name
      // "clip".
      Scope scope("clip");
      s.clip = Resources::Current().LoadAudioClip(clip);
      if (!s.clip) Error(fmt::format("the sound '{}' was not found", clip));
    }
    p.Float("volume", s.volume);
    p.Bool("loop", s.loop);
    p.Bool("playOnEnable", s.playOnEnable);
    std::string group;
    if (p.String("outputGroup", group)) {
      Scope scope("outputGroup");
      s.outputGroup = Engine::Current().Audio().FindGroup(group);
      // Only a warning, as the source still works without a group, while a missing clip above is
      // an error.
      if (!s.outputGroup) Warning(fmt::format("the mixer has no group '{}'; the source plays on the master level", group));
    }
  });
  return f;
}

Factories& Registry() {
  // Filled on the first call, so the platform's types are there before any Register call stores
  // its own, whichever code comes first.
  static Factories registry = BuiltIns();
  return registry;
}

}  // namespace

// Sets up the components of one node in the order of the list. A bad entry is logged and skipped,
// and the loop goes on with the next.
void ReadComponents(SceneObject& object, const json& list, WidgetLayoutContext& context) {
  if (!list.is_array()) {
    Scope scope("components");
    Props::Wrong(list, "a list of components");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    // find is called only on an object. For anything else the is_object test below comes first and
    // ends the condition before the iterator is used.
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      Scope scope(fmt::format("components[{}]", i));
      Error(fmt::format("a component needs a \"type\", not {}; it is skipped", Shown(entry)));
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    // Held for the rest of this pass, so that errors from the factory and its property readers
    // name the layout, the node and this type. Enter() also looks for it.
    Scope scope(&context, &object, typeName);
    const WidgetComponentRegistry::Factory* factory = WidgetComponentRegistry::Find(typeName);
    if (!factory) {
      Error("the component type is not known; it is skipped");
      continue;
    }
    // The count before the call is the index of the first component the factory adds. With one
    // component on the object, a Button entry puts its button at index 1.
    const size_t before = object.Components().size();
    try {
      (*factory)(object, entry, context);
    } catch (const std::exception& e) {
      Error(fmt::format("couldn't be set up: {}", e.what()));
      continue;
    }
    const auto enabled = entry.find("enabled");
    if (enabled != entry.end()) {
      if (!enabled->is_boolean()) {
        Scope property("enabled");
        Props::Wrong(*enabled, "true or false");
      } else if (object.Components().size() > before) {
        // The size test above covers a factory that added nothing. When one adds several
        // components, only the first gets the flag. It is applied last, after the factory has set
        // the properties.
        object.Components()[before]->SetEnabled(enabled->get<bool>());
      }
    }
  }
}

}  // namespace layout

using namespace layout;

// Registry.

void WidgetComponentRegistry::Register(std::string type, Factory factory) {
  // An empty function is refused here, at registration; otherwise calling it would throw in the
  // middle of a layout build.
  if (!factory) throw std::invalid_argument("A widget component type needs a factory: " + type);
  // A second registration under the same name replaces the first, so the game can also put its own
  // factory in place of a platform type.
  Registry()[std::move(type)] = std::move(factory);
}

bool WidgetComponentRegistry::Has(std::string_view type) { return Find(type) != nullptr; }

const WidgetComponentRegistry::Factory* WidgetComponentRegistry::Find(std::string_view type) {
  const Factories& registry = Registry();
  // The map's std::less<> lets it search by string_view without building a string. Map entries
  // don't move, so the returned pointer stays good when other types are registered.
  const auto it = registry.find(type);
  return it == registry.end() ? nullptr : &it->second;
}

// Properties of widget kinds, for game components derived from them.

namespace {
// The place to name when a game factory calls the helpers below outside a layout build.
void Enter(std::optional<Scope>& scope, const SceneObject& object, const nlohmann::json& entry,
             WidgetLayoutContext& context) {
  // Inside a build ReadComponents has already set the place for this object. The optional then
  // stays empty and the messages keep that place; otherwise a new one is made that lasts as long
  // as the caller's optional.
  const Where* where = Current();
  if (where && where->object == &object) return;
  const auto type = entry.is_object() ? entry.find("type") : entry.end();
  scope.emplace(&context, &object, type != entry.end() && type->is_string() ? type->get<std::string>() : std::string());
}
}  // namespace

void ApplyGraphicProperties(Graphic& graphic, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<Scope> scope;
  Enter(scope, graphic.Object(), entry, context);
  // This Props is separate from the one the game factory may use, and unknown keys are not
  // reported here, as the entry can hold keys of the derived component.
  Props props(entry);
  ReadGraphic(graphic, props);
}

void ApplyTextProperties(TextWidget& text, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<Scope> scope;
  Enter(scope, text.Object(), entry, context);
  Props props(entry);
  ReadText(text, props);
}

void ApplyImageProperties(Image& image, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<Scope> scope;
  Enter(scope, image.Object(), entry, context);
  Props props(entry);
  ReadImage(image, props);
}

void ApplyScrollRectProperties(ScrollRect& scroll, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<Scope> scope;
  Enter(scope, scroll.Object(), entry, context);
  Props props(entry);
  ReadScrollRect(scroll, props, context);
}

void ApplySelectableProperties(Selectable& selectable, const nlohmann::json& entry, WidgetLayoutContext& context) {
  std::optional<Scope> scope;
  Enter(scope, selectable.Object(), entry, context);
  Props props(entry);
  // The targetGraphic fallback is only queued in the context. Outside a BuildWidgetNode call it
  // takes effect when the caller runs RunLater on that context.
  ReadSelectable(selectable, props, context);
}

}  // namespace platform
