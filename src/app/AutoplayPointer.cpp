/*
 * Clicks, key presses and drags become events on the engine's input service, counted from the
 * current frame. No event happens during the call itself: the caller has to step the engine until
 * the frame comes. Points are in screen pixels, and the searches for a free place or a visible
 * tile point need a main camera and throw AutoplayError without one.
 */
#include "app/AutoplayPointer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "app/AutoplayBot.h"
#include "board/TileVisibility.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"

namespace Velonti::Mosaro::App {
namespace {

// A drag across the screen: frames the pointer moves while held, and pixels per frame (slow
// enough to turn the stack a little rather than swipe it a quarter turn).
constexpr uint64_t kDragFrames = 6;
// Six moves of 8 pixels carry the pointer 48 pixels to the right in all.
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
  // The first place that passes both tests is taken, so the array's order is the order of
  // preference. On a 1280x720 screen the first one tried is (640, 72).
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
  // With first = 101 the press falls in frame 101, the moves in 102 to 107, the release in 108,
  // and 109 is returned.
  const uint64_t first = Frame() + 1;
  const glm::vec2 from = *start;
  // The point is captured by value because the lambda runs in a later frame, after this method has
  // returned.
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

std::optional<glm::vec2> AutoplayPointer::VisiblePoint(Tile& tile) const {
  return VisibleTilePoint(tile, PointerCamera(), engine_.Physics(), engine_.Widgets());
}

}  // namespace Velonti::Mosaro::App
