#include "board/BaseInputManager.h"

#include "core/GameHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

void BaseInputManager::OnCreate() { Current = this; }

void BaseInputManager::OnUpdate() {
  const platform::InputService& input = Object().Graph().OwnerEngine().Input();
  if (input.GetKeyDown(platform::Key::Escape)) BackAction();
  if (input.GetKeyDown(platform::Key::Tab)) OnTabCliced.Invoke();
}

void BaseInputManager::BackAction() {
  if (OnEscCliced.Empty()) return;
  // While the consent screen is up the back key answers nobody: the screen is answered first.
  if (const GameHooks& hooks = GameHooks::Of(Object().Graph()); hooks.ConsentScreenShown && hooks.ConsentScreenShown()) return;
  OnEscCliced.InvokeLast();
}

// Only the back handlers are dropped here; OnTabCliced is not touched.
void BaseInputManager::OnDestroy() { OnEscCliced.UnsubscribeAll(); }

}  // namespace Velonti::Mosaro
