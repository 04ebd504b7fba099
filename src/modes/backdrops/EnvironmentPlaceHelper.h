#pragma once
// Fits a picture (a sprite renderer on the same object) to what the main camera sees at
// DistanceToCamera: scaled uniformly so that it covers the view, its heights matching when the
// view is relatively taller than the picture, else its widths. With AspectFit it fits on the
// first frame and again every frame (the screen may change its shape).
#include <glm/vec2.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class EnvironmentPlaceHelper : public platform::Component {
 public:
  static constexpr const char* kTypeName = "EnvironmentPlaceHelper";

  float DistanceToCamera = 10.0f;
  bool AspectFit = true;
  // Along the camera's right (x) and up (y) axes, scene units.
  glm::vec2 Offset{0.0f};

  void OnStart() override;
  void OnUpdate() override;

  // Scales the picture to the camera's view at DistanceToCamera (z scale 1). Nothing without
  // a camera or a picture.
  void FitSpriteToScreen();
  // The arranging step of the scene's making: stands the picture DistanceToCamera in front of
  // the camera, shifted by Offset, facing the way the camera looks.
  void PlaceInFrontOf(const platform::Camera& camera) { PlaceInFrontOf(Object(), camera, DistanceToCamera, Offset); }
  static void PlaceInFrontOf(platform::SceneObject& object, const platform::Camera& camera, float distance,
                             const glm::vec2& offset);

  // The width and height a camera sees at a distance in front of it, for a screen of this
  // aspect (width / height).
  static glm::vec2 VisibleSize(const platform::Camera& camera, float distance, float aspect);
  // The main camera; while a scene is still being made (its cameras not yet enabled), the
  // camera on the object tagged "MainCamera". None without either.
  static platform::Camera* MainCamera(const platform::SceneGraph& graph);
  // A picture's size in scene units at scale 1 (its rectangle, or its whole texture).
  static glm::vec2 PictureSize(const platform::Sprite& sprite);

 private:
  platform::Handle<platform::Camera> camera_;
  platform::Handle<platform::SpriteRenderer> sprite_;
};

}  // namespace Velonti::Mosaro
