/*
 * Scales a sprite to cover the camera's view by dividing the view size by the picture size.
 * OnUpdate repeats only this scaling; position and rotation come from PlaceInFrontOf, which needs
 * the same distance for the fit to hold.
 */
#include "modes/backdrops/EnvironmentPlaceHelper.h"

#include <glm/trigonometric.hpp>

#include <cmath>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

glm::vec2 EnvironmentPlaceHelper::VisibleSize(const platform::Camera& camera, float distance, float aspect) {
  // An orthographic size of 5 gives a height of 10 at any distance. In perspective, 60 degrees at
  // distance 10 gives 2 * 10 * tan(30°), about 11.55.
  const float height = camera.orthographic ? 2.0f * camera.orthographicSize
                                           : 2.0f * distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {height * aspect, height};
}

platform::Camera* EnvironmentPlaceHelper::MainCamera(const platform::SceneGraph& graph) {
  if (platform::Camera* camera = platform::Camera::Main()) return camera;
  platform::SceneObject* tagged = graph.FindWithTag("MainCamera");
  return tagged ? tagged->GetComponent<platform::Camera>() : nullptr;
}

glm::vec2 EnvironmentPlaceHelper::PictureSize(const platform::Sprite& sprite) {
  glm::vec2 pixels = sprite.rectSize;
  // A sprite without a usable rectangle falls back to its texture. Without either, the size stays
  // non-positive and FitSpriteToScreen gives up.
  if ((pixels.x <= 0.0f || pixels.y <= 0.0f) && sprite.texture) {
    pixels = {static_cast<float>(sprite.texture->Width()), static_cast<float>(sprite.texture->Height())};
  }
  return pixels / platform::kSpritePixelsPerUnit;
}

void EnvironmentPlaceHelper::OnStart() {
  camera_ = MainCamera(Object().Graph());
  sprite_ = Object().GetComponent<platform::SpriteRenderer>();
}

void EnvironmentPlaceHelper::OnUpdate() {
  if (AspectFit) FitSpriteToScreen();
}

void EnvironmentPlaceHelper::FitSpriteToScreen() {
  // Looked up again while the handle is empty, so a camera that appears after OnStart is still
  // found.
  if (!camera_) camera_ = MainCamera(Object().Graph());
  if (!sprite_) sprite_ = Object().GetComponent<platform::SpriteRenderer>();
  const platform::Camera* camera = camera_.Get();
  const platform::SpriteRenderer* sprite = sprite_.Get();
  if (!camera || !sprite) return;
  const glm::vec2 view = VisibleSize(*camera, DistanceToCamera, camera->Aspect());
  const glm::vec2 picture = PictureSize(sprite->sprite);
  if (picture.x <= 0.0f || picture.y <= 0.0f || view.x <= 0.0f || view.y <= 0.0f) return;
  // The picture with its width matched: when the view is still taller, match the heights.
  const bool viewTaller = view.y / view.x > picture.y / picture.x;
  // The larger of the two ratios. A 16 x 9 view and a 10 x 10 picture give 1.6: the picture
  // becomes 16 x 16 and overflows in height, leaving no gap.
  const float scale = viewTaller ? view.y / picture.y : view.x / picture.x;
  Object().SetLocalScale({scale, scale, 1.0f});
}

void EnvironmentPlaceHelper::PlaceInFrontOf(platform::SceneObject& object, const platform::Camera& camera, float distance,
                                            const glm::vec2& offset) {
  const platform::SceneObject& eye = camera.Object();
  // The camera's own axes are used, so the offset follows the screen even when the camera is
  // tilted.
  const glm::vec3 right = eye.TransformDirection({1.0f, 0.0f, 0.0f});
  const glm::vec3 up = eye.TransformDirection({0.0f, 1.0f, 0.0f});
  object.SetPosition(eye.Position() + camera.Forward() * distance + right * offset.x + up * offset.y);
  object.SetRotation(eye.Rotation());
}

}  // namespace Velonti::Mosaro
