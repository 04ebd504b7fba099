#pragma once
// The registry of scene object pools of the current engine, keyed by object template. The pools
// are the engine's: they go when it goes.
#include <memory>
#include <vector>

#include "core/SceneObjectPool.h"

namespace Velonti::Mosaro {

class ObjectPooler {
 public:
  // The registered pools, in order of registration.
  static std::vector<std::shared_ptr<SceneObjectPool>>& objectPools();

  static bool HasObjectPool(const platform::ObjectTemplate* objectTemplate);
  static void CreatePoolFromTemplate(const platform::ObjectTemplate* objectTemplate, int startCount, bool autoIncrease,
                                     bool useActive);
  // An idle object of the template's first pool, still inactive (the caller activates and
  // places it); empty when the template has no pool.
  static platform::ObjectHandle GetObjectFromPool(const platform::ObjectTemplate* objectTemplate);
  // Back to the template's first pool; an object whose template has no pool is destroyed.
  static void ReleaseObject(const platform::ObjectTemplate* objectTemplate, platform::SceneObject& object);
  // Unregisters every pool of the template (their objects stay in the scene).
  static void DestroyPool(const platform::ObjectTemplate* objectTemplate);
  static void RegisterObjectPool(std::shared_ptr<SceneObjectPool> pool);
  // Forgets every pool of the current engine.
  static void Clear();

 private:
  static SceneObjectPool* FindPool(const platform::ObjectTemplate* objectTemplate);
};

}  // namespace Velonti::Mosaro
