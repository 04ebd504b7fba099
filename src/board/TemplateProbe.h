#pragma once
// What a style needs to know of its template's renderer: the number of material slots and the
// shared materials. Found on a copy of the template made in the given world under an inactive
// node (so none of its components comes alive) and destroyed again.
#include <vector>

#include "platform/content/ObjectTemplate.h"
#include "platform/render/Material.h"

namespace Velonti::Mosaro {

struct TemplateRendererInfo {
  bool hasRenderer = false;
  int slotCount = 1;
  std::vector<platform::MaterialPtr> sharedMaterials;
};

// A template without a renderer is logged as a configuration error (one slot is assumed).
TemplateRendererInfo ProbeTemplateRenderer(platform::SceneGraph& world, const platform::ObjectTemplate* objectTemplate);

}  // namespace Velonti::Mosaro
