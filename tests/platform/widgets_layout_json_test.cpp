// Interface trees from JSON layouts: names, rects, components and references between objects,
// creation hooks that see the finished tree, and broken entries that are logged and skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using platform::log::Level;
using platform::SceneObject;

// A game component type: it takes another object by path and notes what it saw when created.
class JsonLayoutProbe : public platform::Component {
 public:
  // Left empty by the factory and filled by a deferred callback, because the path may name an
  // object that doesn't exist yet while the layout is still being read.
  platform::ObjectHandle other;
  std::string label;
  bool created = false;
  // A snapshot of `other` taken inside OnCreate. It stays null if the hook ran before the
  // reference was set, so it tells the order of the two steps apart even when `other` is correct
  // later.
  SceneObject* otherAtCreation = nullptr;
  // The parent's child count at creation, the probe's own object included. A hook that ran while
  // the tree was still growing would record a smaller number than the finished one; a probe
  // without a parent records 0.
  size_t siblingsAtCreation = 0;

  void OnCreate() override {
    created = true;
    otherAtCreation = other.Get();
    siblingsAtCreation = Object().Parent() ? Object().Parent()->ChildCount() : 0;
  }
};

// Each test gets its own engine content: the constructor writes the textures, sound and animator
// that the layouts name, and Instantiate takes a layout through the content loader as a real
// template.
class JsonLayoutTest : public testsupport::EngineTest {
 protected:
  JsonLayoutTest() {
    platform::RegisterWidgetLayoutBuilder(Engine().Content());
    // Registration goes through the class rather than an instance, while this constructor runs for
    // each test, so the same name may be registered repeatedly in one process and has to be
    // accepted each time.
    platform::WidgetComponentRegistry::Register("JsonLayoutProbe", [](SceneObject& object, const json& entry,
                                                                  platform::WidgetLayoutContext& context) {
      auto& probe = object.AddComponent<JsonLayoutProbe>();
      probe.label = entry.value("label", "");
      const std::string path = entry.value("other", "");
      // The callback runs later, so it holds a handle instead of a raw pointer and checks it
      // before use. If the probe is gone by then, the callback does nothing.
      platform::Handle<JsonLayoutProbe> self(&probe);
      // The path is copied because it is a local of the factory, but the context is captured by
      // reference. The context must therefore outlive the callbacks queued on it.
      context.Later([self, path, &context]() {
        if (JsonLayoutProbe* p = self.Get()) p->other = context.Resolve(p->Object(), path);
      });
    });
    // Stands for a component whose factory fails. The builder has to catch the exception, put its
    // text "boom" into the log and carry on with the remaining nodes.
    platform::WidgetComponentRegistry::Register("JsonLayoutExploding", [](SceneObject&, const json&, platform::WidgetLayoutContext&) {
      throw std::runtime_error("boom");
    });
    Engine().Input().SetScreenSize({800, 600});
    // The sizes matter to the tests: the panel's width is asserted as 128, and the 96 by 96 button
    // gives the expected whole-texture sprite rect. Changing either one means changing those
    // expectations.
    WriteContent("textures/ui/panel.png", testsupport::PngHeader(128, 128));
    WriteContent("textures/ui/button.png", testsupport::PngHeader(96, 96));
    WriteContent("textures/ui/button_pressed.png", testsupport::PngHeader(96, 96));
    // The bytes needn't decode, since the tests look at the clip's name and the source's settings
    // and don't play it.
    WriteContent("Audio/click.wav", "not really a sound");
    // Idle comes first and is the state the animation test expects to find current. The count of
    // two states there also comes from this text.
    WriteContent("Animations/Pop.json", R"({"type": "AnimatorAsset",
      "states": [{"name": "Idle", "loop": true}, {"name": "Pop", "length": 0.2, "exit": "Idle"}],
      "transitions": [{"to": "Pop", "trigger": "pop"}]})");
  }

  // Takes the content path without its extension: the file is written as path plus ".json" and
  // loaded by the bare path. The root goes under "root" of a template whose builder is the one
  // registered in the constructor, so parsing, building and instantiating are all exercised.
  SceneObject& Instantiate(const std::string& path, const json& root) {
    WriteContent(path + ".json", json{{"type", "ObjectTemplate"}, {"builder", "WidgetLayout"}, {"root", root}}.dump());
    const platform::ObjectTemplate* made = Engine().Content().LoadTemplate(path);
    EXPECT_NE(made, nullptr);
    return made->Instantiate();
  }

  // Throws on a missing object instead of returning null. A wrong path then fails the test with
  // the path in the message, and callers can use the reference without a check.
  static SceneObject& At(SceneObject& root, std::string_view path) {
    SceneObject* found = root.FindChild(path);
    if (!found) throw std::runtime_error("no object at " + std::string(path));
    return *found;
  }
};

void JsonExpectVec2(const glm::vec2& actual, const glm::vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(JsonLayoutTest, TheTreeTakesTheNamesRectsAndGraphicsOfItsNodes) {
  SceneObject& root = Instantiate("UI/Dialog", json::parse(R"({
    "name": "Dialog", "rect": {"stretch": true},
    "components": [{"type": "Canvas", "sortingOrder": 5},
                   {"type": "CanvasScaler", "referenceResolution": [400, 200], "matchWidthOrHeight": 1},
                   {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}],
    "children": [
      {"name": "Panel",
       "rect": {"pivot": [0.5, 1], "position": [0, -20], "size": [160, 120], "scale": [0.85, 0.85]},
       "components": [{"type": "Image", "imageType": "Sliced", "color": "#FF000080",
                       "sprite": {"texture": "textures/ui/panel", "rect": [0, 0, 128, 64], "border": [40, 30, 20, 10]}}],
       "children": [
         {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "offsetMin": [10, -60], "offsetMax": [-10, -10]},
          "components": [{"type": "Text", "text": "Hello", "fontSize": 28, "alignment": "MiddleCenter",
                          "color": [0, 0, 1, 1], "wrap": false, "raycastTarget": false}]},
         {"name": "Meter", "components": [{"type": "Image", "sprite": "textures/ui/button", "imageType": "Filled",
                                           "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false,
                                           "fillAmount": 0.25, "pixelsPerUnit": 2, "preserveAspect": true}]},
         {"name": "Hidden", "active": false}]}]})"));

  EXPECT_EQ(root.Name(), "Dialog");
  EXPECT_EQ(root.GetComponent<platform::Canvas>()->sortingOrder, 5);
  // With a match of 1 the factor is 600 / 200 = 3. The width alone would give 800 / 400 = 2, so a
  // swapped axis or an ignored match value shows up here.
  EXPECT_NEAR(root.GetComponent<platform::CanvasScaler>()->ScaleFor({800, 600}), 3.0f, 1e-4f);  // the height decides
  EXPECT_FLOAT_EQ(root.GetComponent<platform::CanvasGroup>()->alpha, 0.5f);
  EXPECT_FALSE(root.GetComponent<platform::CanvasGroup>()->interactable);
  auto& rootRect = platform::RectTransform::Of(root);
  JsonExpectVec2(rootRect.anchorMin, {0, 0}, "stretched");
  // The layout says just "stretch": true. That has to become anchors at the parent's opposite
  // corners, which is what makes the root follow the canvas size.
  JsonExpectVec2(rootRect.anchorMax, {1, 1}, "stretched");

  SceneObject& panel = At(root, "Panel");
  auto& panelRect = platform::RectTransform::Of(panel);
  JsonExpectVec2(panelRect.pivot, {0.5f, 1.0f}, "pivot");
  JsonExpectVec2(panelRect.anchoredPosition, {0, -20}, "position");
  // The unscaled size. The node's 0.85 scale goes into the object's local scale and must not be
  // multiplied in here, or the result would be 136 by 102.
  JsonExpectVec2(panelRect.Size(), {160, 120}, "size");
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.85f);
  // The JSON scale has two numbers. The third axis must stay 1, not become 0, which would flatten
  // the object's transform.
  EXPECT_FLOAT_EQ(panel.LocalScale().z, 1.0f);
  auto* panelImage = panel.GetComponent<platform::Image>();
  ASSERT_NE(panelImage, nullptr);
  ASSERT_NE(panelImage->sprite.texture, nullptr);
  EXPECT_EQ(panelImage->sprite.texture->Width(), 128);
  // The sprite is a part of its texture: 128 by 64 out of 128 by 128. Together with the width
  // check above, this shows that the rect comes from the entry and not from the image file.
  JsonExpectVec2(panelImage->sprite.rectSize, {128, 64}, "sprite rect");
  EXPECT_EQ(panelImage->border, glm::vec4(40, 30, 20, 10));
  EXPECT_EQ(panelImage->type, platform::ImageType::Sliced);
  // The colour has eight hex digits, the last two being alpha: 0x80 is 128, hence 128 / 255. A
  // six-digit colour leaves alpha out.
  EXPECT_NEAR(panelImage->color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(panelImage->color.r, 1.0f);

  // Offsets are the corners' distances from the anchors: the title spans the panel's top less 10 on each side.
  auto& titleRect = platform::RectTransform::Of(At(root, "Panel/Title"));
  JsonExpectVec2(titleRect.OffsetMin(), {10, -60}, "offsetMin");
  JsonExpectVec2(titleRect.OffsetMax(), {-10, -10}, "offsetMax");
  // The title is anchored to both top corners of a panel 160 wide, so its width is 160 - 10 - 10 =
  // 140. Vertically both anchors lie on the top edge, so the height is the difference of the
  // offsets, -10 - (-60) = 50.
  JsonExpectVec2(titleRect.Size(), {140, 50}, "title size");
  auto* title = At(root, "Panel/Title").GetComponent<platform::TextWidget>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), "Hello");
  EXPECT_EQ(title->fontSize, 28.0f);
  EXPECT_EQ(title->alignment, platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(title->color, platform::Color(0, 0, 1, 1));
  EXPECT_FALSE(title->wrap);
  EXPECT_FALSE(title->raycastTarget);

  auto* meter = At(root, "Panel/Meter").GetComponent<platform::Image>();
  ASSERT_NE(meter, nullptr);
  // A sprite named by its texture alone covers the whole texture.
  JsonExpectVec2(meter->sprite.rectSize, {96, 96}, "whole texture");
  EXPECT_EQ(meter->type, platform::ImageType::Filled);
  EXPECT_EQ(meter->fillMethod, platform::FillMethod::Radial360);
  EXPECT_EQ(meter->fillOrigin, 2);
  EXPECT_FALSE(meter->fillClockwise);
  EXPECT_FLOAT_EQ(meter->fillAmount, 0.25f);
  // The texture is 96 pixels wide and high, and at 2 pixels per unit that makes 48 units. The
  // sprite rect above stays in pixels; the division belongs to the native size.
  JsonExpectVec2(meter->NativeSize(), {48, 48}, "pixels per unit");
  EXPECT_TRUE(meter->preserveAspect);

  EXPECT_FALSE(At(root, "Panel/Hidden").ActiveSelf());
  // Every node has a rect transform, components or not.
  EXPECT_NE(At(root, "Panel/Hidden").GetComponent<platform::RectTransform>(), nullptr);
  EXPECT_FALSE(log.Contains(Level::Error, "Layout"));
  // Unknown properties are logged as warnings, so the absence of warnings shows that the spellings
  // used in this layout were all recognised. Without this check a misspelt key could pass
  // unnoticed wherever its default equals the expected value.
  EXPECT_FALSE(log.Contains(Level::Warning, "Layout"));
}

TEST_F(JsonLayoutTest, ControlsGetTheirPropertiesAndTheObjectsTheyName) {
  // The group is added before the layout is built, so that the audio source's "outputGroup" finds
  // an existing group by that name.
  Engine().Audio().AddGroup("UI");
  SceneObject& root = Instantiate("UI/Settings", json::parse(R"({
    "name": "Settings", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Ok", "components": [
         {"type": "Image", "sprite": "textures/ui/button"},
         {"type": "Button", "transition": "SpriteSwap", "sprites": {"pressed": "textures/ui/button_pressed"},
          "colors": {"normal": "#102030", "disabled": [0.5, 0.5, 0.5, 0.25], "fadeDuration": 0.25}}]},
      {"name": "Cancel", "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": "../Ok", "interactable": false}]},
      {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                                         "horizontal": false, "movementType": "Clamped", "scrollSensitivity": 12}],
       "children": [{"name": "Viewport", "components": [{"type": "RectMask"}],
                     "children": [{"name": "Content", "components": [
                        {"type": "VerticalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 6, "childAlignment": "UpperCenter",
                         "childForceExpandHeight": false},
                        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]},
      {"name": "Row", "components": [{"type": "HorizontalLayoutGroup", "childControlWidth": false},
                                     {"type": "LayoutElement", "preferredHeight": 80, "flexibleSize": [1, 0]}]},
      {"name": "Volume", "components": [{"type": "Slider", "direction": "BottomToTop", "minValue": 0, "max": 10,
                                         "wholeNumbers": true, "value": 7.4, "fillRect": "Fill", "handleRect": "Handle"}],
       "children": [{"name": "Fill"}, {"name": "Handle"}]},
      {"name": "Sound", "components": [{"type": "Toggle", "isOn": true, "graphic": "Check", "group": "../Group"}],
       "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
      {"name": "Group", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}]},
      {"name": "Language", "components": [{"type": "Dropdown", "options": ["English", {"text": "Deutsch"}], "value": 1,
                                           "captionText": "Label", "templateRect": "Template"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}, {"name": "Template", "active": false}]},
      {"name": "Fx", "components": [{"type": "AnimationController", "controller": "Animations/Pop", "enabled": false},
                                    {"type": "AudioSource", "clip": "Audio/click", "volume": 0.5, "loop": true,
                                     "outputGroup": "UI"}]}]})"));

  auto* ok = At(root, "Ok").GetComponent<platform::Button>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->transition, platform::SelectionTransition::SpriteSwap);
  ASSERT_NE(ok->sprites.pressed.texture, nullptr);
  // A texture's name is the last part of its path without the extension, so
  // "textures/ui/button_pressed" is known as "button_pressed".
  EXPECT_EQ(ok->sprites.pressed.texture->Name(), "button_pressed");
  // "#102030" holds red 0x10, green 0x20 and blue 0x30. Green is checked because it differs from
  // both neighbours, which catches swapped channels: 32 / 255 is about 0.125.
  EXPECT_NEAR(ok->colors.normalColor.g, 0x20 / 255.0f, 1e-6f);
  EXPECT_EQ(ok->colors.disabledColor, platform::Color(0.5f, 0.5f, 0.5f, 0.25f));
  EXPECT_FLOAT_EQ(ok->colors.fadeDuration, 0.25f);
  // Without a target graphic named, the graphic on the object itself.
  EXPECT_EQ(ok->targetGraphic.Get(), At(root, "Ok").GetComponent<platform::Image>());
  auto* cancel = At(root, "Cancel").GetComponent<platform::Button>();
  // Paths start at the object that carries the component: "../Ok" climbs from Cancel to Settings
  // and goes down to Ok. Cancel has an Image of its own, so this also shows that a named graphic
  // takes precedence over the one on the object.
  EXPECT_EQ(cancel->targetGraphic.Get(), At(root, "Ok").GetComponent<platform::Image>());
  EXPECT_FALSE(cancel->interactable);

  auto* scroll = At(root, "Scroll").GetComponent<platform::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->content.Get(), &platform::RectTransform::Of(At(root, "Scroll/Viewport/Content")));
  EXPECT_EQ(scroll->viewport.Get(), &platform::RectTransform::Of(At(root, "Scroll/Viewport")));
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->movementType, platform::ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 12.0f);
  EXPECT_NE(At(root, "Scroll/Viewport").GetComponent<platform::RectMask>(), nullptr);
  auto* column = At(root, "Scroll/Viewport/Content").GetComponent<platform::VerticalLayoutGroup>();
  ASSERT_NE(column, nullptr);
  // The four padding numbers are read as left, right, top, bottom. The values 1 to 4 are all
  // different so that any other order fails.
  EXPECT_EQ(column->padding.left, 1.0f);
  EXPECT_EQ(column->padding.right, 2.0f);
  EXPECT_EQ(column->padding.top, 3.0f);
  EXPECT_EQ(column->padding.bottom, 4.0f);
  EXPECT_EQ(column->spacing, 6.0f);
  EXPECT_EQ(column->childAlignment, platform::TextAnchor::UpperCenter);
  EXPECT_FALSE(column->childForceExpandHeight);
  // Not mentioned in the layout, so it keeps the component's default. Setting the height flag
  // alone must not change the width flag.
  EXPECT_TRUE(column->childForceExpandWidth);
  EXPECT_EQ(At(root, "Scroll/Viewport/Content").GetComponent<platform::ContentSizeFitter>()->verticalFit,
            platform::ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_FALSE(At(root, "Row").GetComponent<platform::HorizontalLayoutGroup>()->childControlWidth);
  auto* element = At(root, "Row").GetComponent<platform::LayoutElement>();
  // "preferredHeight" writes one axis. The width keeps -1, which means not set, so that other
  // sources of a preferred width still count.
  JsonExpectVec2(element->preferredSize, {-1, 80}, "one axis set");
  JsonExpectVec2(element->flexibleSize, {1, 0}, "both axes set");

  auto* slider = At(root, "Volume").GetComponent<platform::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->direction, platform::Slider::Direction::BottomToTop);
  // The layout writes "max" here but "minValue" for the other end. Both spellings have to be
  // known, as the warning check at the end of the test confirms.
  EXPECT_FLOAT_EQ(slider->maxValue, 10.0f);
  // The entry asks for 7.4, which lies within 0 to 10, and whole numbers bring it to 7.
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);  // whole numbers
  EXPECT_EQ(slider->fillRect.Get(), &platform::RectTransform::Of(At(root, "Volume/Fill")));
  EXPECT_EQ(slider->handleRect.Get(), &platform::RectTransform::Of(At(root, "Volume/Handle")));

  auto* toggle = At(root, "Sound").GetComponent<platform::Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggle->graphic.Get(), At(root, "Sound/Check").GetComponent<platform::Image>());
  // The toggle names a sibling that comes after it in the list. The reference can't be found while
  // the toggle's own node is being built and depends on resolving after the tree exists.
  EXPECT_EQ(toggle->group.Get(), At(root, "Group").GetComponent<platform::ToggleGroup>());
  EXPECT_TRUE(toggle->group->allowSwitchOff);

  auto* dropdown = At(root, "Language").GetComponent<platform::Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  ASSERT_EQ(dropdown->options.size(), 2u);
  // Options may be plain strings or objects with a "text". The list mixes both forms, and this is
  // the object form.
  EXPECT_EQ(dropdown->options[1].text, "Deutsch");
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(dropdown->captionText.Get(), At(root, "Language/Label").GetComponent<platform::TextWidget>());
  // The caption is reached through a reference, so its text depends on the value and options being
  // applied and on the label being found. Zero-based value 1 selects the second option.
  EXPECT_EQ(dropdown->captionText->Text(), "Deutsch");
  // The template node is inactive, yet the path still has to find it: lookup goes by name and
  // doesn't depend on being shown.
  EXPECT_EQ(dropdown->templateRect.Get(), &platform::RectTransform::Of(At(root, "Language/Template")));

  auto* animator = At(root, "Fx").GetComponent<platform::AnimationController>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->Graph().states.size(), 2u);
  // The controller is disabled in the layout but has its graph and a current state already, so
  // reading the state doesn't wait for it to be enabled.
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_FALSE(animator->Enabled());
  auto* source = At(root, "Fx").GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip, nullptr);
  EXPECT_EQ(source->clip->Name(), "click");
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->outputGroup, Engine().Audio().FindGroup("UI"));
  EXPECT_FALSE(log.Contains(Level::Error, "Layout"));
  EXPECT_FALSE(log.Contains(Level::Warning, "Layout"));
}

TEST_F(JsonLayoutTest, CreationHooksHaveRunWhenInstantiateReturnsAndSeeTheWholeTree) {
  SceneObject& root = Instantiate("UI/Probed", json::parse(R"({
    "name": "Probed",
    "children": [
      {"name": "First", "components": [{"type": "JsonLayoutProbe", "label": "first", "other": "../Last/Deep"}]},
      {"name": "Inactive", "active": false, "components": [{"type": "JsonLayoutProbe", "other": ""}]},
      {"name": "Last", "children": [{"name": "Deep"}]}]})"));

  auto* first = At(root, "First").GetComponent<JsonLayoutProbe>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->created);
  EXPECT_EQ(first->label, "first");
  // The reference to a node built after this one was resolved before the hook ran.
  EXPECT_EQ(first->otherAtCreation, &At(root, "Last/Deep"));
  // All three children of the root exist when the first one's hook runs. Had hooks run as nodes
  // were added, the first probe would have counted just itself and recorded 1.
  EXPECT_EQ(first->siblingsAtCreation, 3u);

  // An inactive node's components wait until it is shown, with their references set.
  auto* waiting = At(root, "Inactive").GetComponent<JsonLayoutProbe>();
  EXPECT_FALSE(waiting->created);
  // An empty path resolves to the component's own object. The reference is set although OnCreate
  // hasn't run, so activation later finds it ready.
  EXPECT_EQ(waiting->other.Get(), &At(root, "Inactive"));
  At(root, "Inactive").SetActive(true);
  EXPECT_TRUE(waiting->created);
}

// Each case builds a root with two children: a broken node and a good one after it. The case
// passes when the expected message is logged, the good sibling has its image and the broken node
// still exists as an object.
TEST_F(JsonLayoutTest, BrokenEntriesAreLoggedWithTheLayoutAndNodeAndTheRestIsBuilt) {
  struct Case {
    const char* node;  // the first child of "Root", before the good sibling
    Level level;
    // A fragment of the logged line is enough. Some cases spell out the layout and node prefix,
    // others begin at the component to keep to the part they test.
    const char* message;
    // Looks at what the broken node kept, usually a default value. Left empty where the message
    // alone is the point of the case.
    std::function<void(SceneObject& bad)> check = nullptr;
  };
  // Errors are for values that can't be used, warnings for unknown names. A bad value leaves its
  // property at the default: "half" keeps a fill amount of 1, and a size of [1] keeps 100 by 100.
  // Faults also stay local within a list: the entry at index 0 has no type, and the 7 after it is
  // still reported as components[1]; the child 42 is reported under the name Node, and B after it
  // is still built.
  const std::vector<Case> cases = {
      {R"({"name": "A", "components": [{"type": "Sparkle"}]})", Level::Error,
       "Layout 'Broken', node 'Root/A', Sparkle: the component type is not known"},
      {R"({"name": "A", "components": [{"color": "#FFFFFF"}, 7]})", Level::Error,
       "Layout 'Broken', node 'Root/A', 'components[1]': a component needs a \"type\", not 7"},
      {R"({"name": "A", "components": {"type": "Image"}})", Level::Error, "node 'Root/A', 'components': should be a list"},
      {R"({"name": "A", "components": [{"type": "Image", "fillAmount": "half"}]})", Level::Error,
       "node 'Root/A', Image 'fillAmount': should be a number, not \"half\"",
       [](SceneObject& bad) { EXPECT_EQ(bad.GetComponent<platform::Image>()->fillAmount, 1.0f); }},
      {R"({"name": "A", "components": [{"type": "Text", "color": "#12"}]})", Level::Error,
       "node 'Root/A', Text 'color': should be a colour"},
      {R"({"name": "A", "components": [{"type": "Text", "color": [0, 128, 255]}]})", Level::Error,
       "node 'Root/A', Text 'color': should be a colour",
       [](SceneObject& bad) { EXPECT_EQ(bad.GetComponent<platform::TextWidget>()->color, platform::Color(1.0f)); }},
      {R"({"name": "A", "components": [{"type": "Text", "alignment": "Middle"}]})", Level::Error,
       "Text 'alignment': should be one of UpperLeft, UpperCenter"},
      {R"({"name": "A", "components": [{"type": "Image", "pixelsPerUnit": 0}]})", Level::Error,
       "Image 'pixelsPerUnit': should be a number above 0"},
      {R"({"name": "A", "components": [{"type": "Button", "targetGraphic": "Nope"}]})", Level::Error,
       "node 'Root/A', Button 'targetGraphic': no object at the path 'Nope'",
       [](SceneObject& bad) { EXPECT_EQ(bad.GetComponent<platform::Button>()->targetGraphic.Get(), nullptr); }},
      {R"({"name": "A", "components": [{"type": "Toggle", "graphic": ""}]})", Level::Error,
       "Toggle 'graphic': '' has no graphic"},
      {R"({"name": "A", "components": [{"type": "ScrollRect", "content": "../../../X"}]})", Level::Error,
       "ScrollRect 'content': the path '../../../X' leaves the tree"},
      {R"({"name": "A", "components": [{"type": "Image", "sprite": "textures/none"}]})", Level::Error,
       "Image 'sprite': the texture 'textures/none' was not found"},
      {R"({"name": "A", "components": [{"type": "Image", "sprite": {"texture": "textures/ui/panel", "rect": [0, 0, -4, 4]}}]})",
       Level::Error, "Image 'sprite': should be a sprite rect",
       [](SceneObject& bad) { EXPECT_EQ(bad.GetComponent<platform::Image>()->sprite.texture, nullptr); }},
      {R"({"name": "A", "components": [{"type": "AnimationController", "controller": "Animations/None"}]})", Level::Error,
       "AnimationController 'controller': no usable animator at 'Animations/None'"},
      {R"({"name": "A", "components": [{"type": "JsonLayoutExploding"}]})", Level::Error,
       "node 'Root/A', JsonLayoutExploding: couldn't be set up: boom"},
      {R"({"name": "A", "components": [{"type": "Image", "enabled": "no"}]})", Level::Error,
       "Image 'enabled': should be true or false",
       [](SceneObject& bad) { EXPECT_TRUE(bad.GetComponent<platform::Image>()->Enabled()); }},
      {R"({"name": "A", "components": [{"type": "Image", "colour": "#FFFFFF"}]})", Level::Warning,
       "node 'Root/A', Image: the property 'colour' is not known"},
      {R"({"name": "A", "components": [{"type": "Button", "colors": {"normal": "#FFFFFF", "hover": "#FFFFFF"}}]})",
       Level::Warning, "Button: the property 'colors.hover' is not known"},
      {R"({"name": "A", "rect": {"size": [1]}})", Level::Error, "node 'Root/A', 'rect.size': should be two numbers, not [1]",
       [](SceneObject& bad) { JsonExpectVec2(platform::RectTransform::Of(bad).sizeDelta, {100, 100}, "default size"); }},
      {R"({"name": "A", "rect": {"width": 4}})", Level::Warning, "node 'Root/A': the property 'rect.width' is not known"},
      {R"({"name": "A", "active": "yes"})", Level::Error, "node 'Root/A', 'active': should be true or false",
       [](SceneObject& bad) { EXPECT_TRUE(bad.ActiveSelf()); }},
      {R"({"name": "A", "children": 3})", Level::Error, "node 'Root/A', 'children': should be a list of nodes"},
      {R"({"name": "A", "children": [42, {"name": "B"}]})", Level::Error,
       "node 'Root/A/Node': a node should be a JSON object, not 42",
       [](SceneObject& bad) { EXPECT_NE(bad.FindChild("B"), nullptr); }},
      {R"({"name": 12})", Level::Error, "'name': should be a text"},
  };
  for (const Case& c : cases) {
    // The log is shared by the whole test. Without clearing it, a message from an earlier case
    // could satisfy a later one.
    log.Clear();
    SceneObject& root = World().CreateObject("Root");
    json node = json::parse(R"({"name": "Root", "children": [null, {"name": "Good", "components": [{"type": "Image"}]}]})");
    // Replaces the null placeholder, so the broken node comes first and the good sibling is
    // reached after the fault.
    node["children"][0] = json::parse(c.node);
    // The name given here is the one that appears as "Layout 'Broken'" in the messages. A new
    // context per case keeps deferred work from one tree out of the next.
    platform::WidgetLayoutContext context("Broken");
    // Builds into an existing object, without going through a content file. The cases with
    // unresolved paths expect their messages right after this call, so deferred references have to
    // be settled by the time it returns.
    platform::BuildWidgetNode(root, node, context);

    EXPECT_TRUE(log.Contains(c.level, c.message)) << c.node << "\n  logged: "
                                                  << (log.Lines().empty() ? std::string("nothing") : log.Lines().front().text);
    SceneObject* good = root.FindChild("Good");
    ASSERT_NE(good, nullptr) << c.node;
    EXPECT_NE(good->GetComponent<platform::Image>(), nullptr) << c.node;
    // An assertion that stops the test, because the check below takes child 0. It also requires
    // that a broken node isn't dropped, which would shift its siblings.
    ASSERT_EQ(root.ChildCount(), 2u) << c.node;
    // The broken node is fetched by position because its name may itself be what is broken, as in
    // the case with the name 12.
    if (c.check) c.check(root.Child(0));
  }
}

TEST_F(JsonLayoutTest, ALayoutWithoutARootNodeGivesAnEmptyObject) {
  // A list under "root" isn't a node, so it is treated as if there were none. The template itself
  // must still load and be usable.
  WriteContent("UI/Empty.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": [1, 2]})");
  const platform::ObjectTemplate* made = Engine().Content().LoadTemplate("UI/Empty");
  ASSERT_NE(made, nullptr);
  SceneObject& root = made->Instantiate();
  EXPECT_TRUE(log.Contains(Level::Error, "Layout 'Empty' has no \"root\" node"));
  EXPECT_EQ(root.ChildCount(), 0u);
  // Code that places interface objects can rely on a rect transform even when the layout gave
  // nothing to build.
  EXPECT_NE(root.GetComponent<platform::RectTransform>(), nullptr);
}

}  // namespace

namespace {

TEST_F(JsonLayoutTest, AnIncludedLayoutIsBuiltIntoItsNodeAndTheNodeAppliesOnTop) {
  WriteContent("UI/Parts/Badge.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Badge", "rect": {"size": [50, 40]},
    "components": [{"type": "Image", "color": "#00FF00"}],
    "children": [{"name": "Label", "components": [{"type": "Text", "text": "7"}]}]}})");
  // Its child includes the same layout again, which would never end if the builder followed it.
  WriteContent("UI/Parts/Loop.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Loop", "children": [{"name": "Again", "include": "UI/Parts/Loop"}]}})");
  SceneObject& root = Instantiate("UI/Screen", json::parse(R"({
    "name": "Screen", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "LeftBadge", "include": "UI/Parts/Badge", "rect": {"size": [80, 40]},
       "children": [{"name": "Extra"}]},
      {"name": "Missing", "include": "UI/Parts/Nothing"},
      {"include": "UI/Parts/Loop"}]})"));
  Engine().Widgets().UpdateLayouts();

  SceneObject& badge = At(root, "LeftBadge");
  ASSERT_NE(badge.GetComponent<platform::Image>(), nullptr);
  // The including node gives no components, so the image and its green colour come from the
  // included layout.
  EXPECT_EQ(badge.GetComponent<platform::Image>()->color, platform::Color(0, 1, 0, 1));
  EXPECT_EQ(At(badge, "Label").GetComponent<platform::TextWidget>()->Text(), "7");
  // Children add up: Label comes from the included layout and Extra from the including node, both
  // under the same object.
  EXPECT_NE(badge.FindChild("Extra"), nullptr);
  JsonExpectVec2(platform::RectTransform::Of(badge).Size(), {80, 40}, "the node's own rect wins");
  // A missing include leaves its node empty; a layout that includes itself stops at once.
  EXPECT_EQ(At(root, "Missing").ChildCount(), 0u);
  // The third node has no name of its own and takes "Loop" from the included root. LeftBadge shows
  // the other case, where the node's name replaces "Badge".
  SceneObject& loop = At(root, "Loop");
  ASSERT_NE(loop.FindChild("Again"), nullptr);
  // The node that closes the cycle is created but left unexpanded, so the recursion ends one level
  // down.
  EXPECT_EQ(At(loop, "Again").ChildCount(), 0u);
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == Level::Error ? 1 : 0;
  // One error for the missing layout and one for the cycle. An exact count catches a cycle that is
  // cut off late and reported at several levels.
  EXPECT_EQ(errors, 2);
}

}  // namespace
