/*
 * Looks up the camera once on creation, then rewrites the object's position on each late update
 * according to PlacingType.
 */
#include "board/CameraController.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

void CameraController::OnCreate() {
  camera_ = Object().GetComponent<platform::Camera>();
  if (!camera_) platform::log::Warning("CameraController '{}' sits on no camera", Object().Name());
}

void CameraController::OnLateUpdate() {
  platform::SceneObject& object = Object();
  switch (PlacingType) {
    case CameraPlacingType::Transition:
      // Counted from InitialPosition each time, so offsets do not add up: with right along x, 10
      // and parallax 5 stay at 15.
      object.SetPosition(InitialPosition + object.TransformDirection({1.0f, 0.0f, 0.0f}) * ParallaxPosition);
      break;
    case CameraPlacingType::Initial:
      object.SetPosition(InitialPosition);
      break;
    case CameraPlacingType::None:
      break;
  }
}

}  // namespace Velonti::Mosaro
