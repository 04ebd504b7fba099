#pragma once
// Destroys an object after a delay. It lives on an object of its own, so that it keeps running
// while the object it waits for is inactive (a dismissed view).
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

class ViewDestroyTimer : public platform::Component {
 public:
  // Makes a timer object that destroys `target` after `delay` seconds of game time, and itself
  // with it.
  static void Start(platform::SceneObject& target, float delay);


 private:
  platform::Routine DestroyLater(platform::ObjectHandle target, float delay);
};

}  // namespace Velonti::Mosaro::UI
