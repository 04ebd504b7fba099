/*
 * Turns a camera's object transform and lens fields into view and projection matrices, and
 * converts points between the screen and the scene. Both directions use the same two matrices:
 * projecting multiplies by them, picking by their inverse, so a change to either matrix moves
 * drawing and picking together. Enabled cameras sit in a list owned by their scene graph, which
 * the enable and disable hooks maintain and the main camera lookup reads.
 */
#include "platform/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/scene/Engine.h"

namespace platform {

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  const std::vector<Camera*>& enabled = Engine::Current().World().Owned<Enabled>().cameras;
  // List order is enabling order, so of several tagged cameras the one enabled earliest wins.
  for (Camera* camera : enabled) {
    if (camera->Object().CompareTag("MainCamera")) return camera;
  }
  return enabled.empty() ? nullptr : enabled.front();
}

void Camera::OnEnable() { Object().Graph().Owned<Enabled>().cameras.push_back(this); }

void Camera::OnDisable() { std::erase(Object().Graph().Owned<Enabled>().cameras, this); }

int Camera::PixelWidth() const { return Engine::HasCurrent() ? Engine::Current().Input().ScreenSize().x : 1; }
int Camera::PixelHeight() const { return Engine::HasCurrent() ? Engine::Current().Input().ScreenSize().y : 1; }

float Camera::Aspect() const {
  const int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::vec3 Camera::Forward() const { return glm::normalize(Object().Rotation() * glm::vec3(0, 0, 1)); }

glm::mat4 Camera::ViewMatrix() const {
  const glm::vec3 eye = Object().Position();
  const glm::quat r = Object().Rotation();
  return glm::lookAtLH(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    // With orthographicSize 5 and an aspect of 1.6, w is 8 and the view spans 16 by 10 units.
    const float h = orthographicSize;
    const float w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  const float x = 2.0f * screen.x / static_cast<float>(std::max(PixelWidth(), 1)) - 1.0f;
  const float y = 2.0f * screen.y / static_cast<float>(std::max(PixelHeight(), 1)) - 1.0f;
  // Depths -1 and 1 are the near and far planes because the projections are the NO variants; the
  // ray therefore starts on the near plane, not at the eye.
  glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  const glm::vec3 forward = Forward();
  const glm::vec3 eye = Object().Position();
  // Along the ray to the plane at the given distance in front of the camera.
  const float along = glm::dot(ray.direction, forward);
  // The ray's origin is already some way in front of the eye, so that depth is subtracted: for
  // screen.z 10 and a near plane at 0.3, 9.7 remain. Dividing by the cosine to the forward axis
  // turns depth into length along a slanted ray.
  const float fromOrigin = screen.z - glm::dot(ray.origin - eye, forward);
  return along != 0.0f ? ray.origin + ray.direction * (fromOrigin / along) : ray.origin;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
  // In perspective, w is zero for points level with the eye, which must not be divided by. Behind
  // the camera w is negative and mirrors x and y, so callers need the sign of z to tell.
  const glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, glm::dot(world - Object().Position(), Forward())};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

}  // namespace platform
