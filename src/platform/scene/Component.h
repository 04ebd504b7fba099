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
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {

class SceneObject;
class SceneGraph;
class Component;

// Component classes by number, so that a lookup by type compares two numbers instead of walking
// the class hierarchy by name. A class gets its number the first time it is asked for; each
// concrete class remembers, per asked-for class, whether it is one (found once by a cast).
namespace component_types {
size_t NextId();
template <typename T>
size_t IdOf() {
  static const size_t id = NextId();
  return id;
}
// The per-frame hooks a class has its own code for: the frame loop passes the others by.
enum FrameHooks : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
// Whether T (or a class between it and Component) declares the hook. A hook the caller cannot
// name from here is declared protected or private below Component, so it is one of T's own.
#define PLATFORM_ADD_HOOK_IF_DECLARED(T, Hook, bit)                                        \
  if constexpr (!requires { &T::Hook; }) {                                                 \
    hooks |= (bit);                                                                        \
  } else if constexpr (!std::is_same_v<decltype(&T::Hook), void (Component::*)()>) {      \
    hooks |= (bit);                                                                        \
  }
template <typename T>
constexpr uint8_t FrameHooksOf() {
  uint8_t hooks = 0;
  PLATFORM_ADD_HOOK_IF_DECLARED(T, OnUpdate, kUpdateHook)
  PLATFORM_ADD_HOOK_IF_DECLARED(T, OnFixedUpdate, kFixedUpdateHook)
  PLATFORM_ADD_HOOK_IF_DECLARED(T, OnLateUpdate, kLateUpdateHook)
  return hooks;
}
#undef PLATFORM_ADD_HOOK_IF_DECLARED
// What one concrete component class is and is not.
struct Kind {
  size_t id = 0;
  std::vector<int8_t> isA;  // by asked-for class number: 0 not known yet, 1 is one, -1 is not
  uint8_t frameHooks = kAllFrameHooks;
};
template <typename T>
Kind& KindOf() {
  static Kind kind{IdOf<T>(), {}, FrameHooksOf<T>()};
  return kind;
}
}  // namespace component_types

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

  // This component as a T, or null when it is not one.
  template <typename T>
  T* As() {
    if constexpr (std::is_base_of_v<T, Component>) {
      return this;  // every component is one
    }
    if (!kind_) return dynamic_cast<T*>(this);
    const size_t target = component_types::IdOf<T>();
    if constexpr (std::is_base_of_v<Component, T>) {
      if (kind_->id == target) return static_cast<T*>(this);
      if constexpr (std::is_final_v<T>) return nullptr;
    }
    if (target >= kind_->isA.size()) kind_->isA.resize(target + 1, 0);
    int8_t& known = kind_->isA[target];
    if (known == 0) known = dynamic_cast<T*>(this) ? 1 : -1;
    if (known < 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(this);
    } else {
      // An interface beside Component: only a cast finds it.
      return dynamic_cast<T*>(this);
    }
  }
  template <typename T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }
  // Order of creation among the engine's components.
  uint64_t CreationSerial() const { return serial_; }
  // Known to the scene graph: made and not destroyed yet.
  bool IsRegistered() const { return registered_; }
  // The class number of the concrete class (0 for a component not made by AddComponent).
  size_t TypeId() const { return kind_ ? kind_->id : 0; }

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
  component_types::Kind* kind_ = nullptr;
  size_t index_ = 0;
  uint64_t serial_ = 0;           // creation order in its engine
  bool registered_ = false;       // in the scene graph's lists (false once destroyed)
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
