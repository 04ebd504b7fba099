#include "modes/backdrops/LookAtTarget.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

void LookAtTarget::OnUpdate() {
  if (LootAtPoint == glm::vec3(0.0f)) return;
  const glm::vec3 direction = LootAtPoint - Object().Position();
  const float length = glm::length(direction);
  if (length <= 1e-6f) return;
  const glm::vec3 forward = direction / length;
  // Straight up or down has no turn about the up axis to speak of: keep the current one.
  if (std::abs(glm::dot(forward, glm::vec3(0.0f, 1.0f, 0.0f))) > 0.9999f) return;
  Object().SetRotation(glm::quatLookAtLH(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace Velonti::Mosaro
