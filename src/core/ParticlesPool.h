#pragma once
// Spawns particle effects from pools at a scene position. A world's instance is the first one
// created in it; asking for it when there is none makes an object named "ParticlesPool" there.
// The effects' pools are the world's (ObjectPooler::Of).
#include <glm/vec3.hpp>

#include "platform/content/ObjectTemplate.h"
#include "platform/scene/Component.h"

namespace Velonti::Mosaro {

class ParticlesPool : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ParticlesPool";

  static ParticlesPool& Instance(platform::SceneGraph& world);
  static bool HasInstance(platform::SceneGraph& world);

  void OnCreate() override;
  // The flag plays no part: the effect's own release timer gives it back.
  void SpawnParticlesObject(const platform::ObjectTemplate* effect, const glm::vec3& position, bool selfRemove);

 private:
  platform::Routine Spawn(const platform::ObjectTemplate* effect, glm::vec3 position);
};

}  // namespace Velonti::Mosaro
