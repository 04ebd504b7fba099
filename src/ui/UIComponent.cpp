/*
 * Shows and hides a widget by activating its whole scene object, and remembers the last choice in
 * its own flag.
 */
#include "ui/UIComponent.h"

#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void UIComponent::OnCreate() { Transform = &platform::RectTransform::Of(Object()); }

void UIComponent::OnStart() { Disable(); }

void UIComponent::Enable() {
  Object().SetActive(true);
  Enabled = true;
}

void UIComponent::Disable() {
  Object().SetActive(false);
  Enabled = false;
}

}  // namespace Velonti::Mosaro::UI
