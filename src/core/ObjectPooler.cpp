#include "core/ObjectPooler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

namespace {

// The pools belong to the engine whose scene holds their objects, and go with it.
struct EnginePools {
  std::vector<std::shared_ptr<SceneObjectPool>> pools;
};

}  // namespace

std::vector<std::shared_ptr<SceneObjectPool>>& ObjectPooler::objectPools() {
  if (!platform::Engine::HasCurrent()) {
    // Without an engine there are no pools.
    static std::vector<std::shared_ptr<SceneObjectPool>> none;
    none.clear();
    return none;
  }
  return platform::Engine::Current().World().Owned<EnginePools>().pools;
}

SceneObjectPool* ObjectPooler::FindPool(const platform::ObjectTemplate* objectTemplate) {
  for (auto& pool : objectPools()) {
    if (pool->ObjectTemplate == objectTemplate) return pool.get();
  }
  return nullptr;
}

bool ObjectPooler::HasObjectPool(const platform::ObjectTemplate* objectTemplate) {
  return FindPool(objectTemplate) != nullptr;
}

void ObjectPooler::CreatePoolFromTemplate(const platform::ObjectTemplate* objectTemplate, int startCount,
                                          bool autoIncrease, bool useActive) {
  if (!objectTemplate) throw std::invalid_argument("CreatePoolFromTemplate needs a template");
  auto pool = std::make_shared<SceneObjectPool>(objectTemplate, autoIncrease, useActive);
  platform::SceneObject& root = platform::Engine::Current().World().CreateObject("PoolRoot (" + objectTemplate->Name() + ")");
  // Idle objects in no particular order: taking one out costs the same however many there are.
  root.SetChildOrderKept(false);
  pool->PoolRoot = root;
  pool->FillPool(startCount);
  RegisterObjectPool(std::move(pool));
}

platform::ObjectHandle ObjectPooler::GetObjectFromPool(const platform::ObjectTemplate* objectTemplate) {
  SceneObjectPool* pool = FindPool(objectTemplate);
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
  std::erase_if(objectPools(), [&](const auto& pool) { return pool->ObjectTemplate == objectTemplate; });
}

void ObjectPooler::RegisterObjectPool(std::shared_ptr<SceneObjectPool> pool) {
  if (!pool) throw std::invalid_argument("RegisterObjectPool needs a pool");
  objectPools().push_back(std::move(pool));
}

void ObjectPooler::Clear() { objectPools().clear(); }

}  // namespace Velonti::Mosaro
