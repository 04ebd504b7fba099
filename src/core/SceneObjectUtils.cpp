/*
 * Resolves a layer name to its number once, then walks the tree depth first and sets that number
 * on every node.
 */
#include "core/SceneObjectUtils.h"

#include "platform/base/Log.h"
#include "platform/scene/Layers.h"

namespace Velonti::Mosaro {
namespace {
void SetLayerTree(platform::SceneObject& node, int layer) {
  node.SetLayer(layer);
  for (platform::SceneObject* child : node.Children()) SetLayerTree(*child, layer);
}
}  // namespace

void SceneObjectUtils::ChangeLayersRecursively(platform::SceneObject& node, std::string_view layerName) {
  const int layer = platform::Layers::NameToLayer(layerName);
  // An unknown name leaves the whole tree on its old layers.
  if (layer < 0) {
    platform::log::Warning("ChangeLayersRecursively: there is no layer named '{}'", layerName);
    return;
  }
  SetLayerTree(node, layer);
}

}  // namespace Velonti::Mosaro
