/*
 * Plays each effect through a routine that takes an object from the effect's pool, making the pool
 * on first use, and places it under this component's object.
 */
#include "core/ParticlesPool.h"

#include "core/ObjectPooler.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

ParticlesPool& ParticlesPool::Instance() {
  if (!instance) {
    auto& object = platform::Engine::Current().World().CreateObject("ParticlesPool");
    instance = &object.AddComponent<ParticlesPool>();
  }
  return *instance;
}

void ParticlesPool::OnCreate() {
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

// The position is taken by value because the routine goes on in a later frame, when a reference to
// the caller's vector could dangle.
platform::Routine ParticlesPool::Spawn(const platform::ObjectTemplate* effect, glm::vec3 position) {
  co_await platform::NextFrame{};
  // The pool starts with one object and grows when effects overlap.
  if (!ObjectPooler::HasObjectPool(effect)) ObjectPooler::CreatePoolFromTemplate(effect, 1, true, false);
  platform::ObjectHandle particles = ObjectPooler::GetObjectFromPool(effect);
  if (!particles) co_return;
  particles->SetActive(true);
  particles->SetParent(&Object(), false);
  particles->SetPosition(position);
}

}  // namespace Velonti::Mosaro
