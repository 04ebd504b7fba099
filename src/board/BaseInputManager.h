#pragma once
// The base of the scene's input managers: it delivers the back key (Escape) and Tab to the
// screens. Exactly one manager is current, the one created last; the generic form
// InputManagerOf<T> gives the current manager as its own class.
//
// Screens subscribe to OnEscCliced when they open and unsubscribe when they close, so the back
// key always answers the screen on top:
//
//   backToken = BaseInputManager::Current->OnEscCliced.Subscribe([this] { Close(); });
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class BaseInputManager : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BaseInputManager";

  // The input manager created last; reads empty once it is destroyed.
  static inline platform::Handle<BaseInputManager> Current;

  // The back key: only the handler subscribed last is called.
  platform::Event<> OnEscCliced;
  // Tab: every handler is called.
  platform::Event<> OnTabCliced;

  // Becomes Current.
  void OnCreate() override;
  // Escape raises the back action, Tab raises OnTabCliced.
  void OnUpdate() override;
  // OnEscCliced loses all its handlers.
  void OnDestroy() override;

  // Calls the newest OnEscCliced handler, unless there is none or the consent screen is up.
  void BackAction();
};

// The generic form: Instance() is Current when it is a T, else null.
template <typename T>
class InputManagerOf : public BaseInputManager {
 public:
  static T* Instance() { return dynamic_cast<T*>(Current.Get()); }
};

}  // namespace Velonti::Mosaro
