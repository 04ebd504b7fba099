#pragma once
// A box-shaped hit volume on a scene object: found by overlap queries and ray picks while the
// component is enabled and its object active. Centre and size are in the object's local space.
//
// A volume made a trigger is found by no query: instead, once per entry, it reports another
// enabled volume that starts to overlap it (checked once a frame, after the frame's moves):
//
//   auto& funnel = object.AddComponent<platform::BoxHitVolume>();
//   funnel.SetTrigger(true);
//   funnel.OnTriggerEnter.Subscribe([](platform::BoxHitVolume& entering) { ... });
//
// Leaving and entering again reports again; a trigger disabled and enabled again reports the
// volumes inside it anew.
#include <glm/vec3.hpp>

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace platform {

class PhysicsWorld;

class BoxHitVolume : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // Whether queries find it now (never for a trigger).
  bool IsQueryable() const { return registered_ && !trigger_; }
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // A trigger's report of a volume that began to overlap it.
  Event<BoxHitVolume&> OnTriggerEnter;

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
  bool trigger_ = false;
  size_t slot_ = 0;  // index in the world's list of volumes (or of triggers)
  std::vector<BoxHitVolume*> inside_;  // a trigger's volumes overlapping it at the last check
};

}  // namespace platform
