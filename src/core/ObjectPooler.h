#pragma once
// The registry of scene object pools of one world (scene graph), keyed by object template. The
// registry belongs to the world, made on first use: its pools go when the world goes.
//
//   ObjectPooler& pools = ObjectPooler::Of(world);
//   if (!pools.HasObjectPool(tmpl)) pools.CreatePoolFromTemplate(tmpl, 10, true, false);
//   platform::ObjectHandle object = pools.GetObjectFromPool(tmpl);
#include <memory>
#include <vector>

#include "core/SceneObjectPool.h"

namespace platform {
class SceneGraph;
}

namespace Velonti::Mosaro {

class ObjectPooler {
 public:
  // The world's registry.
  static ObjectPooler& Of(platform::SceneGraph& world);

  // The registered pools, in order of registration.
  std::vector<std::shared_ptr<SceneObjectPool>>& objectPools() { return pools_; }

  bool HasObjectPool(const platform::ObjectTemplate* objectTemplate) const;
  // A new pool whose root and objects are made in the registry's world.
  void CreatePoolFromTemplate(const platform::ObjectTemplate* objectTemplate, int startCount, bool autoIncrease,
                              bool useActive);
  // An idle object of the template's first pool, still inactive (the caller activates and
  // places it); empty when the template has no pool.
  platform::ObjectHandle GetObjectFromPool(const platform::ObjectTemplate* objectTemplate);
  // Back to the template's first pool; an object whose template has no pool is destroyed.
  void ReleaseObject(const platform::ObjectTemplate* objectTemplate, platform::SceneObject& object);
  // Unregisters every pool of the template (their objects stay in the scene).
  void DestroyPool(const platform::ObjectTemplate* objectTemplate);
  void RegisterObjectPool(std::shared_ptr<SceneObjectPool> pool);
  // Forgets every pool of the world.
  void Clear() { pools_.clear(); }

 private:
  SceneObjectPool* FindPool(const platform::ObjectTemplate* objectTemplate) const;

  platform::SceneGraph* world_ = nullptr;
  std::vector<std::shared_ptr<SceneObjectPool>> pools_;
};

}  // namespace Velonti::Mosaro
