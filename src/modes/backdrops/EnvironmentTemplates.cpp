/*
 * Turns a JSON layout into a backdrop under a template's root object. BuildEnvironment reads the
 * shared depth settings, puts the environment component and, for grouped depths, a ParallaxHolder
 * on the root, then has BuildEnvironmentLayer make a child object per layer. Last it gives a
 * switching environment its pictures and its first renderer. The order matters: layers with a
 * group are entered in the holder, and the first renderer is picked while the layers are made.
 */
#include "modes/backdrops/EnvironmentTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modes/backdrops/BaseEnvironment.h"
#include "modes/backdrops/EnvironmentPlaceHelper.h"
#include "modes/backdrops/ParallaxHolder.h"
#include "modes/backdrops/SpriteScreenPlaceHolder.h"
#include "modes/backdrops/SwitchSpritesEnvironment.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {

namespace fields = platform::fields;

// Reads exactly N numbers. On a missing field or a wrong count it returns false with out
// untouched, so callers fill out with the default first and may ignore the result.
template <size_t N>
bool ReadEnvironmentFloats(const nlohmann::json& data, std::string_view key, float (&out)[N]) {
  std::vector<float> values;
  if (!fields::Read(data, key, values)) return false;
  // Checked before the copy, which would otherwise run past out for a longer list or leave it half
  // filled for a shorter one: three numbers for a four-part colour keep the whole default colour.
  if (values.size() != N) {
    platform::log::Warning("Backdrop field '{}' needs {} numbers; keeping its default", key, N);
    return false;
  }
  std::copy(values.begin(), values.end(), out);
  return true;
}

// An empty path gives a sprite without a texture and asks for no load.
platform::Sprite EnvironmentSprite(platform::Resources& content, const std::string& path) {
  platform::Sprite sprite;
  if (!path.empty()) sprite.texture = content.LoadTexture(path);
  return sprite;
}

// The root's settings that its layers share. grouped is true once the data gives StartingZ or
// DistanceBetweenGroups, and it decides whether group components and their holder are made at all.
struct EnvironmentLayout {
  float parallaxLimit = 0.0f;
  float startingZ = 10.0f;
  float distanceBetweenGroups = 10.0f;
  bool grouped = false;
};

// Makes one layer as a child of root: picture and tint first, then depth, then place and scale,
// and last the component that fits it to the screen. Without a main camera the layer is neither
// placed nor scaled here.
platform::SpriteRenderer& BuildEnvironmentLayer(platform::Resources& content, platform::SceneObject& root,
                                                const nlohmann::json& layer, const EnvironmentLayout& layout) {
  std::string name = "sprite";
  fields::Read(layer, "name", name);
  platform::SceneObject& object = root.Graph().CreateObject(name, &root);

  auto& renderer = object.AddComponent<platform::SpriteRenderer>();
  std::string picture;
  fields::Read(layer, "sprite", picture);
  renderer.sprite = EnvironmentSprite(content, picture);
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (ReadEnvironmentFloats(layer, "color", color)) renderer.color = {color[0], color[1], color[2], color[3]};
  fields::Read(layer, "flipX", renderer.flipX);
  fields::Read(layer, "flipY", renderer.flipY);

  float distance = 10.0f;
  int group = 0;
  if (fields::Read(layer, "group", group)) {
    // With StartingZ 20 and DistanceBetweenGroups 15, group 2 stands at 20 + 2 * 15 = 50.
    distance = layout.startingZ + static_cast<float>(group) * layout.distanceBetweenGroups;
    // Tied to the same flag as the root's ParallaxHolder, because BuildEnvironment uses that
    // holder unchecked for a layer that has a ParallaxGroup.
    if (layout.grouped) object.AddComponent<ParallaxGroup>().Id = group;
  }
  // Read after the group, so a layer's own distance wins over the group's depth; with neither, the
  // distance stays 10.
  fields::Read(layer, "DistanceToCamera", distance);
  float offset[2] = {0.0f, 0.0f};
  ReadEnvironmentFloats(layer, "Offset", offset);
  float baseScreen[2] = {1024.0f, 576.0f};
  ReadEnvironmentFloats(layer, "BaseScreenSize", baseScreen);
  float cover = 1.0f;
  fields::Read(layer, "Cover", cover);

  // Stand the picture in front of the camera and size it for the authored screen shape.
  if (const platform::Camera* camera = EnvironmentPlaceHelper::MainCamera(root.Graph())) {
    EnvironmentPlaceHelper::PlaceInFrontOf(object, *camera, distance, {offset[0], offset[1]});
    const float aspect = baseScreen[1] > 0.0f ? baseScreen[0] / baseScreen[1] : 16.0f / 9.0f;
    const glm::vec2 view = EnvironmentPlaceHelper::VisibleSize(*camera, distance, aspect);
    const glm::vec2 size = EnvironmentPlaceHelper::PictureSize(renderer.sprite);
    // A picture without a size keeps its scale, which also keeps the divisions below away from
    // zero.
    if (size.x > 0.0f && size.y > 0.0f) {
      // The larger ratio covers both axes without distorting the picture. For a 40 x 22.5 view, a
      // limit of 3 and a 20 x 10 picture: (40 + 6) / 20 = 2.3 beats 22.5 / 10 = 2.25, and a Cover
      // of 1.02 makes it 2.346. The limit counts twice because the camera can move to either side.
      const float scale = std::max((view.x + 2.0f * layout.parallaxLimit) / size.x, view.y / size.y) * cover;
      object.SetLocalScale({scale, scale, 1.0f});
    }
  }

  std::string fit = "screen";
  fields::Read(layer, "fit", fit);
  if (fit == "view") {
    auto& helper = object.AddComponent<EnvironmentPlaceHelper>();
    helper.DistanceToCamera = distance;
    helper.Offset = {offset[0], offset[1]};
    fields::Read(layer, "AspectFit", helper.AspectFit);
  } else {
    if (fit != "screen") platform::log::Warning("Backdrop layer '{}' has the unknown fit '{}'; fitting to the screen", name, fit);
    // The holder's OnCreate takes the object's local scale as its base scale, so the covering
    // scale has to be set before that runs.
    auto& holder = object.AddComponent<SpriteScreenPlaceHolder>();
    holder.BaseScreenSize = {baseScreen[0], baseScreen[1]};
    fields::Read(layer, "KeepAspect", holder.KeepAspect);
    fields::Read(layer, "ChangeEveryFrame", holder.ChangeEveryFrame);
    fields::Read(layer, "ReScale", holder.ReScale);
  }
  return renderer;
}

void BuildEnvironment(platform::Resources& content, platform::SceneObject& root, const nlohmann::json& data) {
  EnvironmentLayout layout;
  fields::Read(data, "ParallaxLimit", layout.parallaxLimit);
  layout.grouped = fields::Read(data, "StartingZ", layout.startingZ);
  // The read stands on the left of the || on purpose: the other way round, a given StartingZ would
  // short-circuit it and DistanceBetweenGroups would keep its default.
  layout.grouped = fields::Read(data, "DistanceBetweenGroups", layout.distanceBetweenGroups) || layout.grouped;

  std::string kind = BaseEnvironment::kTypeName;
  fields::Read(data, "environment", kind);
  SwitchSpritesEnvironment* switching = nullptr;
  if (kind == SwitchSpritesEnvironment::kTypeName) {
    switching = &root.AddComponent<SwitchSpritesEnvironment>();
  } else {
    if (kind != BaseEnvironment::kTypeName) platform::log::Warning("Unknown backdrop kind '{}'; a plain backdrop is made", kind);
    root.AddComponent<BaseEnvironment>();
  }
  // Has to be on the root before the layers are built, since the loop below adds their groups to
  // it.
  if (layout.grouped) {
    auto& holder = root.AddComponent<ParallaxHolder>();
    holder.StartingZ = layout.startingZ;
    holder.DistanceBetweenGroups = layout.distanceBetweenGroups;
  }

  std::string rendererName;
  fields::Read(data, "renderer", rendererName);
  platform::SpriteRenderer* shown = nullptr;
  if (const auto it = data.find("layers"); it != data.end()) {
    if (!it->is_array()) {
      platform::log::Warning("Backdrop field 'layers' is not a list; no pictures");
    } else {
      for (const nlohmann::json& layer : *it) {
        if (!layer.is_object()) {
          platform::log::Warning("A backdrop layer is not an object; skipped");
          continue;
        }
        platform::SpriteRenderer& renderer = BuildEnvironmentLayer(content, root, layer, layout);
        // The first layer wins when no renderer is named, otherwise the first with that name. If
        // none matches, shown stays null and the switching environment starts without a current
        // renderer.
        if (!shown && (rendererName.empty() || renderer.Object().Name() == rendererName)) shown = &renderer;
        if (auto* group = renderer.Object().GetComponent<ParallaxGroup>()) {
          root.GetComponent<ParallaxHolder>()->Groups.emplace_back(group);
        }
      }
    }
  }

  if (switching) {
    fields::Read(data, "levelMilestone", switching->levelMilestone);
    fields::Read(data, "changeSpriteDuration", switching->changeSpriteDuration);
    std::vector<std::string> pictures;
    fields::Read(data, "sprites", pictures);
    // An empty path still takes its place in the list, so the later pictures keep their index.
    for (const std::string& picture : pictures) switching->sprites.push_back(EnvironmentSprite(content, picture));
    switching->sRenderer = shown;
  }
}

}  // namespace

// Repeated calls do nothing once the builder is known. The builder holds content by reference, so
// content must outlive every use of it.
void RegisterEnvironmentTemplates(platform::Resources& content) {
  if (content.HasBuilder(kEnvironmentBuilder)) return;
  content.RegisterBuilder(kEnvironmentBuilder, [&content](platform::SceneObject& root, const nlohmann::json& layout) {
    BuildEnvironment(content, root, layout);
  });
}

float EnvironmentParallaxLimit(const platform::ObjectTemplate& environmentTemplate) {
  float limit = 0.0f;
  fields::Read(environmentTemplate.Layout(), "ParallaxLimit", limit);
  // A negative limit counts as no movement.
  return std::max(limit, 0.0f);
}

}  // namespace Velonti::Mosaro
