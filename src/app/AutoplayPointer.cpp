#include "app/AutoplayPointer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "app/AutoplayBot.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"

namespace Velonti::Mosaro::App {
namespace {

// A drag across the screen: frames the pointer moves while held, and pixels per frame (slow
// enough to turn the stack a little rather than swipe it a quarter turn).
constexpr uint64_t kDragFrames = 6;
constexpr float kDragStepPixels = 8.0f;
// Where a drag may begin, as fractions of the screen: points beside and below the stack.
constexpr glm::vec2 kDragStarts[] = {{0.5f, 0.1f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.2f, 0.15f}, {0.8f, 0.15f}, {0.5f, 0.9f}};

platform::Camera& PointerCamera() {
  platform::Camera* camera = platform::Camera::Main();
  if (!camera) throw AutoplayError("the game scene has no camera");
  return *camera;
}

}  // namespace

void AutoplayPointer::ClickWidget(platform::SceneObject& widget) {
  ClickAt(platform::RectTransform::Of(widget).ScreenRect().Center());
}

void AutoplayPointer::ClickAt(glm::vec2 at) { engine_.Input().ScheduleClick(Frame() + 1, at); }

void AutoplayPointer::PressKey(platform::Key key) { engine_.Input().ScheduleKey(Frame() + 1, key); }

uint64_t AutoplayPointer::Drag() {
  platform::Camera& camera = PointerCamera();
  const glm::vec2 screen(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
  std::optional<glm::vec2> start;
  for (const glm::vec2& fraction : kDragStarts) {
    const glm::vec2 at = fraction * screen;
    if (engine_.Widgets().BlocksPoint(at)) continue;
    const platform::Ray ray = camera.ScreenPointToRay(at);
    platform::RayHit hit;
    if (engine_.Physics().Raycast(ray.origin, ray.direction, camera.farClip, hit)) continue;
    start = at;
    break;
  }
  if (!start) throw AutoplayError("no free place on the screen to begin a drag");
  platform::InputService& input = engine_.Input();
  const uint64_t first = Frame() + 1;
  const glm::vec2 from = *start;
  input.Schedule(first, [from](platform::InputService& in) {
    in.MovePointer(from);
    in.PressButton(0);
  });
  for (uint64_t step = 1; step <= kDragFrames; ++step) {
    const glm::vec2 at = from + glm::vec2(kDragStepPixels * static_cast<float>(step), 0.0f);
    input.Schedule(first + step, [at](platform::InputService& in) { in.MovePointer(at); });
  }
  input.Schedule(first + kDragFrames + 1, [](platform::InputService& in) { in.ReleaseButton(0); });
  return first + kDragFrames + 2;
}

// It tries the top face and the side faces that turn towards the camera, each at a few points
// (a tile under another may show only the lower part of a side).
std::optional<glm::vec2> AutoplayPointer::VisiblePoint(Tile& tile) const {
  platform::Camera& camera = PointerCamera();
  const glm::vec3 center = tile.Object().Position();
  const glm::quat turn = tile.Object().Rotation();
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 towards = camera.Object().Position() - center;
  std::vector<glm::vec3> samples;
  const auto face = [&](const glm::vec3& normal, const glm::vec3& across, const glm::vec3& along) {
    for (float b : {0.0f, -0.3f, 0.3f}) {
      for (float a : {0.0f, -0.3f, 0.3f}) samples.push_back(center + normal * 0.48f + across * a + along * b);
    }
  };
  face(up, turn * glm::vec3(1, 0, 0), turn * glm::vec3(0, 0, 1));
  for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
    const glm::vec3 normal = turn * axis;
    if (glm::dot(normal, towards) <= 0.0f) continue;
    face(normal, glm::cross(up, normal), up);
  }
  const glm::vec2 screen(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
  for (const glm::vec3& sample : samples) {
    const glm::vec3 at = camera.WorldToScreenPoint(sample);
    if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) continue;
    // A point under a button or a label of the screen never reaches the board.
    if (engine_.Widgets().BlocksPoint(glm::vec2(at))) continue;
    const platform::Ray ray = camera.ScreenPointToRay(glm::vec2(at));
    platform::RayHit hit;
    if (!engine_.Physics().Raycast(ray.origin, ray.direction, camera.farClip, hit)) continue;
    if (hit.volume && &hit.volume->Object() == &tile.Object()) return glm::vec2(at);
  }
  return std::nullopt;
}

}  // namespace Velonti::Mosaro::App
