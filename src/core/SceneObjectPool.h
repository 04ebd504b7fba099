#pragma once
// A pool of scene objects copied from one object template. Idle objects are inactive and kept
// under the pool's own scene node.
#include "core/ObjectPool.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

class SceneObjectPool : public ObjectPool<platform::ObjectHandle> {
 public:
  SceneObjectPool(const platform::ObjectTemplate* objectTemplate, bool autoIncrease, bool useActive);

  // The template the pool copies, and the node under which idle objects are stored.
  const platform::ObjectTemplate* ObjectTemplate;
  platform::ObjectHandle PoolRoot;

  void Release(const platform::ObjectHandle& object) override;
  // An object handed out again starts without what its animators recorded in its last use.
  platform::ObjectHandle Pick() override;

 protected:
  platform::ObjectHandle createNewItem() override;
};

}  // namespace Velonti::Mosaro
