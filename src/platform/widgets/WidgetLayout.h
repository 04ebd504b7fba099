#pragma once
// Interface trees described as JSON: screen and dialog layouts are content. A node is
//   {"name": "Panel", "active": true,
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "position": [x, y],
//             "size": [w, h], "offsetMin": [l, b], "offsetMax": [r, t], "stretch": true,
//             "scale": [x, y]},
//    "components": [{"type": "Image", "sprite": "ui/panel", "imageType": "Sliced", ...}, ...],
//    "children": [ ...nodes... ]}
// A node with "include": "UI/Part" is first built as the root node of that layout file (a
// widget of its own, kept in a file of its own); its own name, rect, components and children then
// apply on top. Every node gets a rect transform. Each component entry names a registered component type and
// sets its properties; properties that name other objects ("targetGraphic": "Background",
// "content": "Viewport/Content") are child paths from the component's object ("" is the object
// itself, a leading "../" goes to the parent) resolved once the whole tree exists. Colours are
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1; sprites are a texture path or {"texture": path,
// "rect": [x, y, w, h], "border": [l, b, r, t]} (a negative h: the picture between rows y + h and y,
// turned over).
//
// A template file {"type": "ObjectTemplate", "builder": "WidgetLayout", "root": node} builds the
// node's tree under the instantiated root (the root takes the node's name, rect and components).
// Instantiation runs the creation hooks at its end, so a dialog's child references are set when
// the template call returns. The property names of the platform's component types are listed at
// the top of WidgetLayout.cpp. Unknown component types and malformed properties are logged as errors
// with the layout's name and skipped: a broken layout never crashes the game.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// What a component factory works with while a layout is built.
class WidgetLayoutContext {
 public:
  explicit WidgetLayoutContext(std::string layoutName) : layoutName_(std::move(layoutName)) {}
  const std::string& LayoutName() const { return layoutName_; }
  // Runs once the whole tree exists (object references).
  void Later(std::function<void()> step) { later_.push_back(std::move(step)); }
  // The object at a child path from `from` ("" itself, "../" the parent); none (logged) when missing.
  SceneObject* Resolve(SceneObject& from, std::string_view path) const;
  // An object's path from the root of the build ("Dialog/Panel/Ok"), for messages.
  std::string NodePath(const SceneObject& object) const;
  void RunLater();
  // Around the build of an included layout: false (nothing to end) when the layout is already
  // being included further out, or the includes nest too deep.
  bool BeginInclude(const std::string& path);
  void EndInclude() { including_.pop_back(); }

 private:
  friend void BuildWidgetNode(SceneObject& object, const nlohmann::json& node, WidgetLayoutContext& context);

  std::string layoutName_;
  std::vector<std::function<void()>> later_;
  // The object the outermost BuildWidgetNode call built: node paths in messages start there.
  ObjectHandle root_;
  int depth_ = 0;
  std::vector<std::string> including_;  // the layouts being included, outermost first
};

class WidgetComponentRegistry {
 public:
  // Adds the component to the object and applies the entry's properties.
  using Factory = std::function<void(SceneObject& object, const nlohmann::json& entry, WidgetLayoutContext& context)>;

  // The platform's widget types are registered on first use; the game adds its own.
  static void Register(std::string type, Factory factory);
  static bool Has(std::string_view type);
  static const Factory* Find(std::string_view type);
};

// Property readers for factories (each logs and returns false when the value is malformed).
bool ReadColor(const nlohmann::json& value, Color& out);
bool ReadVec2(const nlohmann::json& value, glm::vec2& out);
// A sprite from a texture path or {"texture", "rect", "border"}; the border (if any) goes to *border.
bool ReadSprite(const nlohmann::json& value, Sprite& out, glm::vec4* border = nullptr);

// Once the whole tree exists: the object at the child path that the entry's `key` names, handed
// to `found` with that path; nothing (logged) when the value is not a text or the path names
// nothing. An absent key is no error.
void ResolvePathLater(SceneObject& object, const nlohmann::json& entry, std::string_view key, WidgetLayoutContext& context,
                      std::function<void(SceneObject& target, const std::string& path)> found);

// Applies the properties common to a widget kind (color, raycastTarget; text; image; the
// selectable's colours and transition), for game components derived from them.
void ApplyGraphicProperties(class Graphic& graphic, const nlohmann::json& entry, WidgetLayoutContext& context);
void ApplyTextProperties(class TextWidget& text, const nlohmann::json& entry, WidgetLayoutContext& context);
void ApplyImageProperties(class Image& image, const nlohmann::json& entry, WidgetLayoutContext& context);
void ApplySelectableProperties(class Selectable& selectable, const nlohmann::json& entry, WidgetLayoutContext& context);
void ApplyScrollRectProperties(class ScrollRect& scroll, const nlohmann::json& entry, WidgetLayoutContext& context);

// Builds a node (see above) into `object`: its rect, components and children. The outermost call
// for a context resolves the references (RunLater) before the new components' creation hooks run.
void BuildWidgetNode(SceneObject& object, const nlohmann::json& node, WidgetLayoutContext& context);

// Registers the "WidgetLayout" template builder.
void RegisterWidgetLayoutBuilder(Resources& resources);

}  // namespace platform
