#pragma once
#include <string_view>

#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

class SceneObjectUtils {
 public:
  // Puts the node and all objects below it on the named display layer.
  static void ChangeLayersRecursively(platform::SceneObject& node, std::string_view layerName);
};

}  // namespace Velonti::Mosaro
