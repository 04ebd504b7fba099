/*
 * Makes a throwaway copy of a template, reads its renderer's slots and shared materials, and
 * destroys the copy; a null template gives the default info.
 */
#include "board/TemplateProbe.h"

#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {

TemplateRendererInfo ProbeTemplateRenderer(platform::SceneGraph& world, const platform::ObjectTemplate* objectTemplate) {
  TemplateRendererInfo info;
  if (!objectTemplate) return info;
  platform::SceneObject& holder = world.CreateObject("TemplateProbe");
  // Must come before Instantiate, so that the copy is never active.
  holder.SetActive(false);
  platform::SceneObject& copy = objectTemplate->Instantiate(world, &holder);
  if (auto* renderer = copy.GetComponentInChildren<platform::Renderer>(true)) {
    info.hasRenderer = true;
    info.slotCount = renderer->SlotCount();
    info.sharedMaterials = renderer->SharedMaterials();
  } else {
    platform::log::Error("Tile template '{}' has no renderer", objectTemplate->Name());
  }
  // Destroying the holder takes its child copy along; info already has its own list of materials.
  world.Destroy(holder);
  return info;
}

}  // namespace Velonti::Mosaro
