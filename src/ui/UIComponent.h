#pragma once
// The base of the heads-up display's widgets: each starts hidden at its first frame (unless a
// subclass decides otherwise) and is shown and hidden by Enable and Disable.
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"

namespace Velonti::Mosaro::UI {

class UIComponent : public platform::Component {
 public:
  static constexpr const char* kTypeName = "UIComponent";

  // The widget's own rectangle, taken in the creation hook.
  platform::Handle<platform::RectTransform> Transform;
  // The last state set by Enable or Disable (not the component's own enabled flag, which this
  // name hides: reach that one through platform::Component).
  bool Enabled = false;

  void OnCreate() override;
  // Disable(): hidden until asked for.
  void OnStart() override;

  // Activates the widget's object.
  void Enable();
  // Deactivates it.
  void Disable();
};

}  // namespace Velonti::Mosaro::UI
