/*
 * Turns the polled pointer state into enter, exit, down and up calls on the components of a scene
 * object. Dispatch finds the object under the pointer with a camera ray, compares it with the one
 * remembered from the last call, then handles the button edges. Hover and press are remembered
 * separately, so a release can reach an object the pointer has left.
 */
#include "platform/input/PointerDispatcher.h"

#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

template <typename Call>
void Deliver(SceneObject* object, Call call) {
  if (!object || !object->ActiveInHierarchy()) return;
  // Handlers may add or remove components: walk safe handles.
  std::vector<Handle<Component>> components;
  for (const auto& c : object->Components()) components.emplace_back(c.get());
  for (auto& handle : components) {
    Component* c = handle.Get();
    // Checked just before each call, since an earlier handler may have removed or disabled this
    // component.
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(c)) call(*handler);
  }
}

}  // namespace

void PointerDispatcher::Dispatch(Engine& engine) {
  InputService& input = engine.Input();
  PointerEventData data;
  data.position = input.PointerPosition();
  data.pointerId = input.TouchCount() > 0 ? 0 : -1;

  SceneObject* target = nullptr;
  // A blocked point leaves the target null, which makes the hovered object receive its exit below.
  const bool blocked = blocker_ && blocker_(data.position);
  if (!blocked) {
    if (Camera* camera = Camera::Main()) {
      const Ray ray = camera->ScreenPointToRay(data.position);
      RayHit hit;
      if (engine.Physics().Raycast(ray.origin, ray.direction, camera->farClip, hit)) target = &hit.volume->Object();
    }
  }
  if (target != hovered_.Get()) {
    Deliver(hovered_.Get(), [&](PointerHandler& h) { h.OnPointerExit(data); });
    hovered_ = target;
    Deliver(target, [&](PointerHandler& h) { h.OnPointerEnter(data); });
  }
  if (input.GetPointerButtonDown(0) && target) {
    pressed_ = target;
    Deliver(target, [&](PointerHandler& h) { h.OnPointerDown(data); });
  }
  if (input.GetPointerButtonUp(0)) {
    Deliver(pressed_.Get(), [&](PointerHandler& h) { h.OnPointerUp(data); });
    pressed_.Reset();
  }
}

}  // namespace platform
