#pragma once
// Turns its object every frame to look from where it stands towards LootAtPoint (the scene's
// up axis as up); a point at the origin means no target.
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace Velonti::Mosaro {

class LookAtTarget : public platform::Component {
 public:
  static constexpr const char* kTypeName = "LookAtTarget";

  glm::vec3 LootAtPoint{0.0f};

  void OnUpdate() override;
};

}  // namespace Velonti::Mosaro
