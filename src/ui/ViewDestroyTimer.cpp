#include "ui/ViewDestroyTimer.h"

#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro::UI {

void ViewDestroyTimer::Start(platform::SceneObject& target, float delay) {
  platform::SceneObject& timer = target.Graph().CreateObject("Destroy " + target.Name() + " later");
  // It outlives a change of scene, so that a target that survives it still goes.
  timer.Graph().DontDestroyOnLoad(timer);
  auto& component = timer.AddComponent<ViewDestroyTimer>();
  component.StartRoutine(component.DestroyLater(&target, delay));
}

platform::Routine ViewDestroyTimer::DestroyLater(platform::ObjectHandle target, float delay) {
  co_await platform::WaitSeconds{delay};
  if (platform::SceneObject* object = target.Get()) object->Graph().Destroy(*object);
  Object().Graph().Destroy(Object());
}

}  // namespace Velonti::Mosaro::UI
