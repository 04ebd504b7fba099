/*
 * Finds a screen point for a tile by collecting sample points on its faces and testing them in
 * order. A sample passes when it lies on the screen, no widget covers it and the camera's ray
 * through it meets this tile first. The first to pass is returned, so the sampling order is the
 * order of preference, starting with the centre of the top face.
 */
#include "board/TileVisibility.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "platform/physics/BoxHitVolume.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

std::optional<glm::vec2> VisibleTilePoint(const Tile& tile, const platform::Camera& camera,
                                          const platform::PhysicsWorld& physics, const platform::WidgetSystem& widgets) {
  const glm::vec3 center = tile.Object().Position();
  const glm::quat turn = tile.Object().Rotation();
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 towards = camera.Object().Position() - center;
  std::vector<glm::vec3> samples;
  const auto face = [&](const glm::vec3& normal, const glm::vec3& across, const glm::vec3& along) {
    for (float b : {0.0f, -0.3f, 0.3f}) {
      // 0.48 lies just outside the 0.475 half size of the hit volume.
      for (float a : {0.0f, -0.3f, 0.3f}) samples.push_back(center + normal * 0.48f + across * a + along * b);
    }
  };
  face(up, turn * glm::vec3(1, 0, 0), turn * glm::vec3(0, 0, 1));
  for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
    const glm::vec3 normal = turn * axis;
    // A side seen edge-on or from behind cannot show, so it adds no samples.
    if (glm::dot(normal, towards) <= 0.0f) continue;
    face(normal, glm::cross(up, normal), up);
  }
  const glm::vec2 screen(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
  for (const glm::vec3& sample : samples) {
    const glm::vec3 at = camera.WorldToScreenPoint(sample);
    if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) continue;
    // A point under a button or a label of the screen never reaches the board.
    if (widgets.BlocksPoint(glm::vec2(at))) continue;
    const platform::Ray ray = camera.ScreenPointToRay(glm::vec2(at));
    platform::RayHit hit;
    if (!physics.Raycast(ray.origin, ray.direction, camera.farClip, hit)) continue;
    // Another tile in front gives a different object, and the next sample is tried.
    if (hit.volume && &hit.volume->Object() == &tile.Object()) return glm::vec2(at);
  }
  return std::nullopt;
}

}  // namespace Velonti::Mosaro
