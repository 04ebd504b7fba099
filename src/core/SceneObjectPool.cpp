/*
 * Adds scene handling to the generic pool: copies are made inactive under PoolRoot, cleared of
 * animator trigger history when picked, and switched off and moved back under the root when
 * released. The base class does the queue bookkeeping.
 */
#include "core/SceneObjectPool.h"

#include <stdexcept>

#include "core/ReleaseObjectTimer.h"
#include "platform/anim/AnimationController.h"

namespace Velonti::Mosaro {

namespace {

// Every animator on the object and below it, inactive ones too, without making a list.
void ClearTriggerHistories(const platform::SceneObject& object) {
  object.ForEachComponent<platform::AnimationController>([](platform::AnimationController& a) { a.ClearTriggerHistory(); });
  for (const platform::SceneObject* child : object.Children()) ClearTriggerHistories(*child);
}

}  // namespace

SceneObjectPool::SceneObjectPool(const platform::ObjectTemplate* objectTemplate, bool autoIncrease, bool useActive)
    : ObjectPool(autoIncrease, useActive), ObjectTemplate(objectTemplate) {
  if (!objectTemplate) throw std::invalid_argument("SceneObjectPool needs a template");
}

platform::ObjectHandle SceneObjectPool::createNewItem() {
  platform::SceneObject& copy = ObjectTemplate->Instantiate(PoolRoot.Get());
  // The timer releases by template, so it needs the same pointer the registry compares.
  if (auto* timer = copy.GetComponent<ReleaseObjectTimer>()) timer->Template = ObjectTemplate;
  copy.SetActive(false);
  return copy;
}

platform::ObjectHandle SceneObjectPool::Pick() {
  platform::ObjectHandle object = ObjectPool::Pick();
  // The base may return an empty handle, which is passed on untouched.
  if (const platform::SceneObject* o = object.Get()) ClearTriggerHistories(*o);
  return object;
}

void SceneObjectPool::Release(const platform::ObjectHandle& object) {
  // The base ignores an object that is already idle, but the steps below still run for it.
  ObjectPool::Release(object);
  if (platform::SceneObject* o = object.Get()) {
    o->SetActive(false);
    o->SetParent(PoolRoot.Get(), true);
  }
}

}  // namespace Velonti::Mosaro
