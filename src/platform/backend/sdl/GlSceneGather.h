#pragma once
// What the renderer draws in a frame, gathered from the scene's lists of each kind (the cost is
// what they hold, not the size of the scene): the enabled cameras in increasing depth and the
// visible mesh renderers (with their world and normal matrices), pictures, particle systems that
// have particles, and text labels with something to show.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/SceneGraph.h"

namespace platform {

struct GlSceneLists {
  struct Placement {
    glm::mat4 model;
    glm::mat3 normals;
  };
  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<Placement> placements;  // one per mesh renderer
  std::vector<SpriteRenderer*> spriteRenderers;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<TextLabel*> textLabels;
};

// Fills the lists anew (their memory is reused from frame to frame).
void GatherScene(SceneGraph& world, GlSceneLists& lists);

}  // namespace platform
