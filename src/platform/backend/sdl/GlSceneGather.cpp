/*
 * Rebuilds the frame's draw lists by walking the scene's objects of each type and keeping pointers
 * to those that pass that type's test. Each list is cleared before it is filled, so nothing
 * carries over from the last call. The pointers are raw, so the lists hold good only while the
 * gathered objects live.
 */
#include "platform/backend/sdl/GlSceneGather.h"

#include <glm/matrix.hpp>

#include <algorithm>

namespace platform {

void GatherScene(SceneGraph& world, GlSceneLists& lists) {
  lists.cameras.clear();
  world.ForEachObjectOfType<Camera>([&](Camera& camera) {
    if (camera.IsActiveAndEnabled()) lists.cameras.push_back(&camera);
  });
  // Stable, so cameras of equal depth keep the order the scene gave them.
  std::stable_sort(lists.cameras.begin(), lists.cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  lists.meshRenderers.clear();
  lists.placements.clear();
  world.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer& renderer) {
    if (!renderer.IsActiveAndEnabled() || !renderer.Visible() || renderer.SharedMaterials().empty()) return;
    lists.meshRenderers.push_back(&renderer);
    // The world matrices are kept by the objects: reading them costs nothing unless they moved.
    const glm::mat4& model = renderer.Object().LocalToWorld();
    // Pushed together with meshRenderers, so one index serves both lists. The inverse transpose
    // keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) gives (0.5, 1, 1).
    lists.placements.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
  });
  lists.spriteRenderers.clear();
  world.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer& renderer) {
    if (renderer.IsActiveAndEnabled() && renderer.Visible()) lists.spriteRenderers.push_back(&renderer);
  });
  lists.particleSystems.clear();
  world.ForEachObjectOfType<ParticleSystem>([&](ParticleSystem& system) {
    if (system.IsActiveAndEnabled() && system.ParticleCount() > 0) lists.particleSystems.push_back(&system);
  });
  lists.textLabels.clear();
  world.ForEachObjectOfType<TextLabel>([&](TextLabel& label) {
    if (label.IsActiveAndEnabled() && !label.text.empty() && label.size > 0.0f && label.color.a > 0.0f) {
      lists.textLabels.push_back(&label);
    }
  });
}

}  // namespace platform
