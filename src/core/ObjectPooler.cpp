/*
 * Keeps one world's pools in a plain vector and routes each request to a pool by comparing
 * template addresses. Creating, picking and releasing all meet in FindPool, so the first pool
 * registered for a template serves its requests. Callers come in through Of, which supplies the
 * world that pool creation needs.
 */
#include "core/ObjectPooler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {

ObjectPooler& ObjectPooler::Of(platform::SceneGraph& world) {
  ObjectPooler& pooler = world.Owned<ObjectPooler>();
  // Set on every call, because CreatePoolFromTemplate dereferences world_, which starts out null.
  pooler.world_ = &world;
  return pooler;
}

SceneObjectPool* ObjectPooler::FindPool(const platform::ObjectTemplate* objectTemplate) const {
  for (const auto& pool : pools_) {
    if (pool->ObjectTemplate == objectTemplate) return pool.get();
  }
  return nullptr;
}

bool ObjectPooler::HasObjectPool(const platform::ObjectTemplate* objectTemplate) const {
  return FindPool(objectTemplate) != nullptr;
}

void ObjectPooler::CreatePoolFromTemplate(const platform::ObjectTemplate* objectTemplate, int startCount,
                                          bool autoIncrease, bool useActive) {
  if (!objectTemplate) throw std::invalid_argument("CreatePoolFromTemplate needs a template");
  auto pool = std::make_shared<SceneObjectPool>(objectTemplate, autoIncrease, useActive);
  platform::SceneObject& root = world_->CreateObject("PoolRoot (" + objectTemplate->Name() + ")");
  // Idle objects in no particular order: taking one out costs the same however many there are.
  root.SetChildOrderKept(false);
  // The root must be in place before FillPool, since each new copy is instantiated under it.
  pool->PoolRoot = root;
  pool->FillPool(startCount);
  RegisterObjectPool(std::move(pool));
}

platform::ObjectHandle ObjectPooler::GetObjectFromPool(const platform::ObjectTemplate* objectTemplate) {
  SceneObjectPool* pool = FindPool(objectTemplate);
  // The handle is also empty when the pool has no idle object and may neither grow nor take one
  // back.
  return pool ? pool->Pick() : platform::ObjectHandle{};
}

void ObjectPooler::ReleaseObject(const platform::ObjectTemplate* objectTemplate, platform::SceneObject& object) {
  if (SceneObjectPool* pool = FindPool(objectTemplate)) {
    pool->Release(object);
  } else {
    object.Graph().Destroy(object);
  }
}

void ObjectPooler::DestroyPool(const platform::ObjectTemplate* objectTemplate) {
  // Removes duplicates too, whereas lookups stop at the first match.
  std::erase_if(pools_, [&](const auto& pool) { return pool->ObjectTemplate == objectTemplate; });
}

void ObjectPooler::RegisterObjectPool(std::shared_ptr<SceneObjectPool> pool) {
  if (!pool) throw std::invalid_argument("RegisterObjectPool needs a pool");
  pools_.push_back(std::move(pool));
}

}  // namespace Velonti::Mosaro
