#pragma once
// A box-shaped hit volume on a scene object: found by overlap queries and ray picks while the
// component is enabled and its object active. Centre and size are in the object's local space.
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;

class BoxHitVolume : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // Whether queries find it now.
  bool IsQueryable() const { return registered_; }

  // The box in the scene: centre, three unit axes and half extents along them.
  struct WorldBox {
    glm::vec3 center;
    glm::vec3 axes[3];
    glm::vec3 halfExtents;
  };
  WorldBox ComputeWorldBox() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
  size_t slot_ = 0;  // index in the world's list of volumes
};

}  // namespace platform
