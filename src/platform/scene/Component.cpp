/*
 * Passes a component's enabling and routine requests through its object to the scene graph, so the
 * component must already be attached to one.
 */
#include "platform/scene/Component.h"

#include <stdexcept>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace platform {

size_t component_types::NextId() {
  // Numbers start at 1, since TypeId() returns 0 for a component without a kind.
  static size_t last = 0;
  return ++last;
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->graph_->SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->ActiveInHierarchy()) {
    throw std::logic_error("A routine cannot be started on '" + object_->Name() + "': the object is inactive");
  }
  // Reached only on an active object: a dying component gets an empty handle, not an exception.
  if (destroyRequested_ || object_->IsBeingDestroyed()) return {};
  return object_->graph_->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto task = handle.Task();
  // A handle to another component's routine is ignored.
  if (task && task->owner == this) object_->graph_->Routines().Stop(handle);
}

void Component::StopAllRoutines() { object_->graph_->Routines().StopAll(this); }

}  // namespace platform
