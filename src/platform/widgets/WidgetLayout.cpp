// Interface trees from JSON layouts: a node's name, activity, rect, components and children,
// included layout files, and the readers of colours, vectors and sprites. The platform's
// component types and their properties are read in WidgetLayoutComponents.cpp.
//
// "size" in "rect" is the size delta (the size itself for an object anchored at a point).
#include "platform/widgets/WidgetLayout.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/WidgetLayoutProps.h"

namespace platform {

using json = nlohmann::json;
using namespace layout;

namespace {

// Applies a node's "rect" in a fixed order: the stretch preset first, then the explicit keys, so
// that "anchorMin" given beside "stretch" wins. The offsets are set after size and position, so
// they have the last word where both are given.
void ReadRect(SceneObject& object, Props& props) {
  RectTransform& rect = RectTransform::Of(object);
  bool stretch = false;
  if (props.Bool("stretch", stretch) && stretch) rect.Stretch();
  props.Vec2("anchorMin", rect.anchorMin);
  props.Vec2("anchorMax", rect.anchorMax);
  props.Vec2("pivot", rect.pivot);
  props.Vec2("size", rect.sizeDelta);
  props.Vec2("position", rect.anchoredPosition);
  // One local serves both offset keys; the returned flag keeps a missing "offsetMax" from applying
  // the value just read for "offsetMin".
  glm::vec2 offset{0.0f};
  if (props.Vec2("offsetMin", offset)) rect.SetOffsetMin(offset);
  if (props.Vec2("offsetMax", offset)) rect.SetOffsetMax(offset);
  glm::vec2 scale{1.0f};
  // The layout gives two numbers only, so the object's z scale is carried over.
  if (props.Vec2("scale", scale)) object.SetLocalScale({scale.x, scale.y, object.LocalScale().z});
  props.WarnUnknown();
}

}  // namespace

// Context.

std::string WidgetLayoutContext::NodePath(const SceneObject& object) const {
  // Climbs from the object and puts each parent's name in front, stopping at the root of the
  // build. A Label in Panel under the root Shop gives "Shop/Panel/Label"; the root itself gives
  // just its own name. With no root set, the climb ends at the topmost ancestor.
  const SceneObject* root = root_.Get();
  std::string path = object.Name();
  for (const SceneObject* at = &object; at != root && at->Parent(); at = at->Parent()) {
    path = at->Parent()->Name() + "/" + path;
  }
  return path;
}

// Queues the lookup until the whole tree stands, so a path may name an object built after this
// one. A missing key does nothing, and `found` is called only when the path leads to an object.
void ResolvePathLater(SceneObject& object, const nlohmann::json& entry, std::string_view key, WidgetLayoutContext& context,
                      std::function<void(SceneObject& target, const std::string& path)> found) {
  const auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_string()) {
    log::Error("Layout '{}': '{}' of {} should be a child path; skipped", context.LayoutName(), key,
               entry.value("type", std::string()));
    return;
  }
  // The step outlives this call, so it holds a handle in case the object is destroyed first, and
  // its own copy of the path, because the JSON of an included file is gone once Include returns.
  // The context is held by reference and must live until RunLater.
  ObjectHandle self(&object);
  context.Later([self, &context, found = std::move(found), path = it->get<std::string>()] {
    if (SceneObject* from = self.Get()) {
      if (SceneObject* target = context.Resolve(*from, path)) found(*target, path);
    }
  });
}

SceneObject* WidgetLayoutContext::Resolve(SceneObject& from, std::string_view path) const {
  std::optional<Scope> scope;
  // Deferred steps run after the node's scope has closed; this one lets the errors below name the
  // object that asked.
  if (!Current()) scope.emplace(this, &from, std::string());
  SceneObject* at = &from;
  std::string_view rest = path;
  // Each leading ".." climbs one parent: "../../Title" becomes "../Title" one level up, then
  // "Title" two levels up, which is looked up from there. Only leading steps are handled here.
  while (rest == ".." || rest.starts_with("../")) {
    at = at->Parent();
    if (!at) {
      Error(fmt::format("the path '{}' leaves the tree; the reference is left empty", path));
      return nullptr;
    }
    // A bare ".." has two characters, and removing more than the view holds is undefined, hence
    // the minimum.
    rest.remove_prefix(std::min<size_t>(rest.size(), 3));
  }
  // An empty path means the starting object, and ".." alone the parent.
  if (rest.empty()) return at;
  SceneObject* found = at->FindChild(rest);
  if (!found) Error(fmt::format("no object at the path '{}'; the reference is left empty", path));
  return found;
}

bool WidgetLayoutContext::BeginInclude(const std::string& path) {
  // Refuses a file that is already being included further out, and a ninth level of nesting. A
  // caller that gets true must call EndInclude after building; one that gets false must not.
  if (std::find(including_.begin(), including_.end(), path) != including_.end() || including_.size() >= 8) return false;
  including_.push_back(path);
  return true;
}

void WidgetLayoutContext::RunLater() {
  // A step may ask for more steps; they run too.
  while (!later_.empty()) {
    // The steps are swapped out before they run, since a step that calls Later would otherwise
    // grow the vector being walked.
    std::vector<std::function<void()>> steps;
    steps.swap(later_);
    for (auto& step : steps) step();
  }
}

// Property readers.

bool ReadColor(const nlohmann::json& value, Color& out) {
  if (ParseColor(value, out)) return true;
  Error(fmt::format("should be a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1), not {}; it is ignored",
                      Shown(value)));
  return false;
}

bool ReadVec2(const nlohmann::json& value, glm::vec2& out) {
  // Read into a local first, so a malformed value leaves `out` untouched.
  float numbers[2];
  if (!Numbers(value, 2, numbers)) return Props::Wrong(value, "two numbers");
  out = glm::vec2(numbers[0], numbers[1]);
  return true;
}

// Everything is checked and loaded before `out` and `border` are written, so each false return
// leaves both as they were.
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
        Warning(fmt::format("the sprite property '{}' is not known; it is ignored", key));
      }
    }
  } else {
    return Props::Wrong(value, "a texture path or {\"texture\", \"rect\", \"border\"}");
  }
  float rectNumbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // A negative height reads the rectangle from y down, upside down.
  if (rect && (!Numbers(*rect, 4, rectNumbers) || rectNumbers[2] < 0.0f)) {
    return Props::Wrong(*rect, "a sprite rect [x, y, width, height]");
  }
  float borderNumbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (spriteBorder && !Numbers(*spriteBorder, 4, borderNumbers)) {
    return Props::Wrong(*spriteBorder, "a sprite border [left, bottom, right, top]");
  }
  auto texture = Resources::Current().LoadTexture(path);
  if (!texture) {
    Error(fmt::format("the texture '{}' was not found; the sprite is left as it was", path));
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
  // Written only when the layout gives a border and the caller wants one; otherwise the caller's
  // value stays.
  if (spriteBorder && border) *border = glm::vec4(borderNumbers[0], borderNumbers[1], borderNumbers[2], borderNumbers[3]);
  return true;
}

// Nodes.

// Builds the root node of another layout file into the object.
void Include(SceneObject& object, const std::string& path, WidgetLayoutContext& context) {
  const auto text = Resources::Current().LoadText(path);
  if (!text) {
    Error(fmt::format("the included layout '{}' was not found", path));
    return;
  }
  // With exceptions turned off, broken JSON parses to a discarded value, which is no object and so
  // ends in the "no root" error below.
  const json data = json::parse(*text, nullptr, false);
  const auto root = data.is_object() ? data.find("root") : data.end();
  if (root == data.end() || !root->is_object()) {
    Error(fmt::format("the included layout '{}' has no \"root\" node", path));
    return;
  }
  if (!context.BeginInclude(path)) {
    Error(fmt::format("the layout '{}' includes itself; it is not included again", path));
    return;
  }
  // The included root is built into this same object, not a child. `root` points into `data`,
  // which has to stay alive until the build returns.
  BuildWidgetNode(object, *root, context);
  context.EndInclude();
}

// Builds one node into an existing object and recurses for children and includes. The outermost
// call alone sets the context's root and runs the deferred steps.
void BuildWidgetNode(SceneObject& object, const nlohmann::json& node, WidgetLayoutContext& context) {
  // The fields are all set before any creation hook runs.
  SceneGraph::Batch batch(object.Graph());
  const bool outermost = context.depth_ == 0;
  if (outermost) context.root_ = &object;
  ++context.depth_;
  // Restores the depth on every way out, an exception included. It still counts this call while
  // RunLater runs, so a node built by a deferred step is not taken for a new outermost one.
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } guard{context.depth_};

  // Done before the node is checked, so even a malformed node gets a rectangle.
  RectTransform::Of(object);
  {
    Scope scope(&context, &object, std::string());
    if (!node.is_object()) {
      Error(fmt::format("a node should be a JSON object, not {}; it is left empty", Shown(node)));
    } else {
      Props props(node);
      std::string include;
      // The include comes first, so the node's own name, rect and components are applied on top of
      // the included root's, and its own children are added after the included ones.
      if (props.String("include", include)) Include(object, include, context);
      std::string name;
      if (props.String("name", name)) object.SetName(std::move(name));
      bool active = true;
      // Before the components, so that an inactive node's components wait until it is shown.
      if (props.Bool("active", active) && !active) object.SetActive(false);
      if (auto rect = props.Object("rect")) ReadRect(object, *rect);
      if (const json* components = props.Find("components")) ReadComponents(object, *components, context);
      if (const json* children = props.Find("children")) {
        if (!children->is_array()) {
          Scope property("children");
          Props::Wrong(*children, "a list of nodes");
        } else {
          for (const json& child : *children) {
            std::string childName = "Node";
            // The name is checked here because the child itself may be malformed; it then still
            // becomes an object, called "Node", and the recursive call reports the error.
            if (child.is_object() && child.contains("name") && child["name"].is_string()) childName = child["name"].get<std::string>();
            SceneObject& made = object.Graph().CreateObject(std::move(childName), &object);
            BuildWidgetNode(made, child, context);
          }
        }
      }
      props.WarnUnknown();
    }
  }
  // Runs while the batch is still open, so references resolved late are also set before the
  // creation hooks.
  if (outermost) context.RunLater();
}

void RegisterWidgetLayoutBuilder(Resources& resources) {
  resources.RegisterBuilder("WidgetLayout", [](SceneObject& root, const nlohmann::json& layout) {
    // Lives on the stack for one build; the deferred steps that refer to it have run by the time
    // BuildWidgetNode returns.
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

