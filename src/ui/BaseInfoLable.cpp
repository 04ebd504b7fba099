/*
 * Looks up the text widget once at start; an already set handle is kept.
 */
#include "ui/BaseInfoLable.h"

#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void BaseInfoLable::OnStart() {
  if (!TextComponent) TextComponent = Object().GetComponent<platform::TextWidget>();
}

}  // namespace Velonti::Mosaro::UI
