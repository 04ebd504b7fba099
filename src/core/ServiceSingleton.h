#pragma once
// Application-wide scene services: components that are found in the loaded scenes or made on
// first access. A second one created later goes away at once unless it forces itself in.
// Instance() without a world looks in the running game's world (RunningEngine); a caller that
// has its world passes it.
#include <fmt/format.h>

#include "platform/scene/Component.h"
#include "core/RunningEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

template <typename T>
class ServiceSingleton : public platform::Component {
 public:
  // A component with this flag replaces the stored instance when it is created.
  bool forceSingleton = false;
  // The component's object survives scene changes.
  bool DontDestroy = false;

  static T& Instance(platform::SceneGraph& world) {
    if (!instance) {
      if (T* found = world.FindObjectOfType<T>()) {
        instance = found;
      } else {
        platform::SceneObject& object = world.CreateObject(fmt::format("Singleton object ({})", T::kTypeName));
        T& made = object.AddComponent<T>();
        instance = &made;
      }
    }
    return *instance;
  }
  static T& Instance() { return Instance(RunningEngine().World()); }
  static void SetInstance(T* value) { instance = value; }
  static bool HasInstance() { return static_cast<bool>(instance); }

  // The shared creation hook; a subclass that sets DontDestroy does so before calling this.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    if (forceSingleton) {
      instance = self;
    } else if (instance && instance.Get() != self) {
      Object().Graph().Destroy(Object());
      return;
    } else {
      instance = self;
    }
    if (DontDestroy) Object().Graph().DontDestroyOnLoad(Object());
  }

 private:
  static inline platform::Handle<T> instance;
};

}  // namespace Velonti::Mosaro

