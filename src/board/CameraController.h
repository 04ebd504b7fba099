#pragma once
// Places the camera it sits on, late in every frame: at InitialPosition (Initial), or there
// moved by ParallaxPosition along the camera's right axis (Transition, driven by the main
// menu between -Limit and Limit), or not at all (None).
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

enum class CameraPlacingType : int32_t { None = 0, Initial = 1, Transition = 2 };

class CameraController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "CameraController";

  CameraPlacingType PlacingType = CameraPlacingType::None;
  // Scene point.
  glm::vec3 InitialPosition{0.0f};
  // Scene units along the camera's right axis; its range is the content's business.
  float ParallaxPosition = 0.0f;
  float Limit = 38.0f;

  // The camera on the same object (found when created), or null.
  platform::Camera* GetCamera() const { return camera_.Get(); }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  platform::Handle<platform::Camera> camera_;
};

}  // namespace Velonti::Mosaro
