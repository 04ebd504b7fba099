#pragma once
// A camera component: perspective or orthographic, looking along its object's forward axis (+z)
// with +y up and +x to the right of the picture. Screen points are pixels from the bottom-left
// corner of the screen; viewport points run from 0 to 1.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;     // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height, scene units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
  uint32_t cullingMask = ~0u;  // display layers drawn (bit per layer)
  int depth = 0;               // cameras draw in increasing depth

  // The camera on the object tagged "MainCamera", else the first enabled camera; none without one.
  static Camera* Main();

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  glm::vec3 Forward() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // The ray from the camera through a screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // The scene point under a screen point at a distance (screen.z) in front of the camera plane.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Viewport x, y (0..1) and the distance in front of the camera plane as z.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The enabled cameras of an engine, in the order they were enabled.
  struct Enabled {
    std::vector<Camera*> cameras;
  };
};

}  // namespace platform
