#pragma once
// Behaviour attached to a scene object. The engine calls the hooks below:
//   OnCreate      once, the first time the object is active (at once for an active object;
//                 at the end of the instantiation for objects made from a template or a scene)
//   OnEnable      each time the component becomes enabled on an active object
//   OnStart       once, before its first OnUpdate
//   OnUpdate, OnFixedUpdate, OnLateUpdate   every frame / fixed step, while enabled and active
//   OnDisable     each time it stops being enabled or active (also before OnDestroy)
//   OnDestroy     once, when it is destroyed (only if OnCreate ran)
//   OnApplicationPause(paused), OnApplicationQuit
#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {

class SceneObject;
class SceneGraph;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsBeingDestroyed() const { return destroyRequested_; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Hooks, called by the engine.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class SceneGraph;

  SceneObject* object_ = nullptr;
  size_t index_ = 0;
  bool enabled_ = true;
  bool created_ = false;          // OnCreate ran
  bool live_ = false;             // OnEnable ran and OnDisable has not since
  bool started_ = false;          // OnStart ran
  bool startQueued_ = false;
  bool awaitingBatch_ = false;    // made during an instantiation that has not finished
  bool destroyRequested_ = false;
  bool doomed_ = false;            // its object is being destroyed
};

template <typename T>
using ComponentHandle = Handle<T>;

}  // namespace platform
