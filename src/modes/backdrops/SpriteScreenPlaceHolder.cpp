/*
 * Grows an object's x and y scale when the camera's pixel shape differs from BaseScreenSize.
 * OnCreate records the authored scale, and each recalculation starts from that record, not from
 * the current scale, so repeated calls don't add up.
 */
#include "modes/backdrops/SpriteScreenPlaceHolder.h"

#include "modes/backdrops/EnvironmentPlaceHelper.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {

// 1024 x 576 gives (1.778, 0.5625); a size with a zero or negative side gives (1, 1), which avoids
// dividing by zero.
glm::vec2 ScreenHolderAspects(const glm::vec2& size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return glm::vec2(1.0f);
  return {size.x / size.y, size.y / size.x};
}

}  // namespace

platform::Camera* SpriteScreenPlaceHolder::Target() const {
  if (platform::Camera* camera = TargetCamera.Get()) return camera;
  return EnvironmentPlaceHelper::MainCamera(Object().Graph());
}

// The base scale has to be recorded before the first rescale overwrites it.
void SpriteScreenPlaceHolder::OnCreate() {
  baseAspects_ = ScreenHolderAspects(BaseScreenSize);
  const glm::vec3& scale = Object().LocalScale();
  baseScale_ = {scale.x, scale.y};
  if (const platform::Camera* camera = Target()) {
    distanceToCamera_ = glm::distance(camera->Object().Position(), Object().Position());
  }
  if (ReScale) RecalculateScale();
}

void SpriteScreenPlaceHolder::OnUpdate() {
  if (ChangeEveryFrame && ReScale) RecalculateScale();
}

void SpriteScreenPlaceHolder::RecalculateScale() {
  const platform::Camera* camera = Target();
  if (!camera) return;
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  if (w <= 0.0f || h <= 0.0f) return;
  baseAspects_ = ScreenHolderAspects(BaseScreenSize);
  // On a 1920 x 810 screen, 2.370 / 1.778 gives 1.333 times the width, while the height's ratio of
  // 0.75 is held at 1.
  const float wider = std::max(1.0f, (w / h) / baseAspects_.x);
  const float taller = KeepAspect ? wider : std::max(1.0f, (h / w) / baseAspects_.y);
  const glm::vec3 scale = Object().LocalScale();
  Object().SetLocalScale({baseScale_.x * wider, baseScale_.y * taller, scale.z});
}

void SpriteScreenPlaceHolder::CopyParameters(const SpriteScreenPlaceHolder& other) {
  BaseScreenSize = other.BaseScreenSize;
  KeepAspect = other.KeepAspect;
  Anchor = other.Anchor;
  TargetCamera = other.TargetCamera;
  ChangeEveryFrame = other.ChangeEveryFrame;
  ReScale = other.ReScale;
  ChangePosition = other.ChangePosition;
  // Copied because this object's own scale may already include a screen factor.
  baseScale_ = other.baseScale_;
  baseAspects_ = ScreenHolderAspects(BaseScreenSize);
  if (ReScale) RecalculateScale();
}

}  // namespace Velonti::Mosaro
