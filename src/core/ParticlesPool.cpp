/*
 * Starts effects one frame after they are asked for, taking each from the world's pool for its
 * template. The component runs the routine and serves as parent of the spawned objects, while a
 * handle owned by the world records which component is the instance.
 */
#include "core/ParticlesPool.h"

#include "core/ObjectPooler.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {

namespace {

// The world's instance.
struct WorldParticlesPool {
  platform::Handle<ParticlesPool> instance;
};

}  // namespace

ParticlesPool& ParticlesPool::Instance(platform::SceneGraph& world) {
  // A reference into the world's record, so the assignment below is what later calls find.
  platform::Handle<ParticlesPool>& instance = world.Owned<WorldParticlesPool>().instance;
  if (!instance) {
    auto& object = world.CreateObject("ParticlesPool");
    instance = &object.AddComponent<ParticlesPool>();
  }
  return *instance;
}

bool ParticlesPool::HasInstance(platform::SceneGraph& world) {
  return static_cast<bool>(world.Owned<WorldParticlesPool>().instance);
}

void ParticlesPool::OnCreate() {
  platform::Handle<ParticlesPool>& instance = Object().Graph().Owned<WorldParticlesPool>().instance;
  if (!instance) instance = this;
}

void ParticlesPool::SpawnParticlesObject(const platform::ObjectTemplate* effect, const glm::vec3& position,
                                         bool /*selfRemove*/) {
  if (!effect) {
    platform::log::Warning("SpawnParticlesObject: no effect template");
    return;
  }
  StartRoutine(Spawn(effect, position));
}

// The position is taken by value because the routine resumes after the caller's reference may be
// gone.
platform::Routine ParticlesPool::Spawn(const platform::ObjectTemplate* effect, glm::vec3 position) {
  co_await platform::NextFrame{};
  // The pool starts with one object and may grow, so a second effect spawned while the first is
  // still in use gets a new copy.
  if (!ObjectPooler::Of(Object().Graph()).HasObjectPool(effect)) ObjectPooler::Of(Object().Graph()).CreatePoolFromTemplate(effect, 1, true, false);
  platform::ObjectHandle particles = ObjectPooler::Of(Object().Graph()).GetObjectFromPool(effect);
  if (!particles) co_return;
  particles->SetActive(true);
  particles->SetParent(&Object(), false);
  particles->SetPosition(position);
}

}  // namespace Velonti::Mosaro
