/*
 * Keeps a view registered with the view manager for as long as it exists, and closes it on
 * request. Dismiss hides the object first, then destroys it directly or hands it to
 * ViewDestroyTimer; on an object already being destroyed it does nothing.
 */
#include "ui/BaseView.h"

#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIManager.h"
#include "ui/ViewDestroyTimer.h"

namespace Velonti::Mosaro::UI {

void BaseView::OnCreate() { Manager().RegisterView(*this); }

void BaseView::OnDestroy() { Manager().UnregisterView(*this); }

void BaseView::Dismiss(float delay) {
  platform::SceneObject& object = Object();
  if (IsBeingDestroyed() || object.IsBeingDestroyed()) return;
  object.SetActive(false);
  if (delay > 0.0f) {
    ViewDestroyTimer::Start(object, delay);
  } else {
    object.Graph().Destroy(object);
  }
}

UIManager& BaseView::Manager() { return UIManager::Instance(); }

bool BaseView::IsVisible() const { return Object().ActiveSelf() && Object().ActiveInHierarchy(); }

}  // namespace Velonti::Mosaro::UI
