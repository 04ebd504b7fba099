/*
 * Fits the stack of tiles into the free part of the screen by moving the camera object.
 * OnLateUpdate measures the board as a cylinder, NeedsReframe compares it with what the current
 * destination was framed for, and FramedCameraPosition works out a new destination when the two
 * differ enough. The first framing is jumped to and later ones are glided to. The framed values
 * and the destination are replaced together, so the comparison refers to the destination in use.
 */
#include "board/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {

// Half a unit cube's diagonal across the ground, and its half height.
constexpr float kTileReach = 0.7072f;
constexpr float kTileHalfHeight = 0.5f;
// Points around each of the cylinder's two rims.
constexpr int kRimPoints = 16;
constexpr int kFitSteps = 24;

// The change as a part of the larger value: 6 to 5 gives 1 / 6, about 0.17. The floor of 0.5 keeps
// the divisor away from zero.
float Changed(float was, float now) { return std::abs(now - was) / std::max(0.5f, std::max(std::abs(was), std::abs(now))); }

}  // namespace

std::optional<BoardExtent> MeasureBoard(const TilesGroup& board, const platform::SceneObject& root) {
  std::optional<BoardExtent> extent;
  const glm::vec3 center = root.Position();
  for (const TileHandle& handle : board.Tiles) {
    const Tile* tile = handle.Get();
    if (!tile) continue;
    const glm::vec3 at = tile->Object().Position();
    // The half diagonal covers the corners however the tile is turned about the upright axis: a
    // centre 3 and 4 away along x and z reaches 5 + 0.7072.
    const float reach = std::hypot(at.x - center.x, at.z - center.z) + kTileReach;
    if (!extent) {
      extent = BoardExtent{center, reach, at.y - kTileHalfHeight, at.y + kTileHalfHeight};
      continue;
    }
    extent->radius = std::max(extent->radius, reach);
    extent->bottom = std::min(extent->bottom, at.y - kTileHalfHeight);
    extent->top = std::max(extent->top, at.y + kTileHalfHeight);
  }
  return extent;
}

// Starts at the minimum distance and corrects the position in a fixed number of steps: project the
// rims, compare their bounding box with the free area, then shift sideways and move along the view
// direction.
glm::vec3 FramedCameraPosition(const FramingView& view, const BoardExtent& extent) {
  const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = view.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const float tanHalf = std::tan(view.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float aspect = view.aspect > 0.0f ? view.aspect : 1.0f;
  // The floor keeps the divisions by areaSize finite when the free area is empty.
  const glm::vec2 areaSize = glm::max(view.area.Size(), glm::vec2(0.05f));
  const glm::vec2 areaCenter = (view.area.min + view.area.max) * 0.5f;

  glm::vec3 rim[2 * kRimPoints];
  for (int i = 0; i < kRimPoints; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRimPoints;
    const glm::vec3 around = extent.center + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * extent.radius;
    rim[2 * i] = {around.x, extent.bottom, around.z};
    rim[2 * i + 1] = {around.x, extent.top, around.z};
  }

  float distance = view.minDistance;
  glm::vec2 shift{0.0f};
  for (int step = 0; step < kFitSteps; ++step) {
    const glm::vec3 eye = view.target - forward * distance + right * shift.x + up * shift.y;
    glm::vec2 low{1e9f}, high{-1e9f};
    for (const glm::vec3& point : rim) {
      const glm::vec3 d = point - eye;
      // A point level with or behind the eye would divide by zero or flip its sign, so the depth
      // is kept positive.
      const float depth = std::max(0.01f, glm::dot(d, forward));
      const glm::vec2 viewport{0.5f + 0.5f * glm::dot(d, right) / (depth * tanHalf * aspect), 0.5f + 0.5f * glm::dot(d, up) / (depth * tanHalf)};
      low = glm::min(low, viewport);
      high = glm::max(high, viewport);
    }
    const glm::vec2 size = high - low;
    const float over = std::max(size.x / areaSize.x, size.y / areaSize.y);
    const glm::vec2 off = areaCenter - (low + high) * 0.5f;
    // Sizes shrink with the distance; the centre moves with the camera at the stack's depth.
    const float depthNow = std::max(0.01f, glm::dot(extent.center - (view.target - forward * distance), forward));
    // The image moves against the camera, hence the minus. The view is 2 * tanHalf * depth high,
    // so an image off by 0.1 needs a shift of a tenth of that.
    shift.x -= off.x * 2.0f * tanHalf * aspect * depthNow;
    shift.y -= off.y * 2.0f * tanHalf * depthNow;
    // Apparent size goes roughly as one over depth: at depth 10 with over = 1.5 the camera backs
    // off by 5, and at depth 15 the stack about fits.
    distance = std::max(view.minDistance, distance + depthNow * (over - 1.0f));
  }
  return view.target - forward * distance + right * shift.x + up * shift.y;
}

void BoardFraming::OnCreate() { destination_ = Object().Position(); }

bool BoardFraming::NeedsReframe(const BoardExtent& extent, float aspect, const TilesGroup* board) const {
  if (!framed_ || board != framedBoard_) return true;
  // The interface's small movements (a pulsing clock) are no reason to move.
  const auto moved = [](const glm::vec2& a, const glm::vec2& b) { return std::abs(a.x - b.x) > 0.02f || std::abs(a.y - b.y) > 0.02f; };
  if (moved(framedArea_.min, area_.min) || moved(framedArea_.max, area_.max) || std::abs(framedAspect_ - aspect) > 0.01f) return true;
  const float height = extent.top - extent.bottom;
  const float framedHeight = framed_->top - framed_->bottom;
  return Changed(framed_->radius, extent.radius) > ReframeChange || Changed(framedHeight, height) > ReframeChange;
}

void BoardFraming::OnLateUpdate() {
  platform::Camera* camera = Object().GetComponent<platform::Camera>();
  if (!camera) return;
  // Runs before the first SetPosition below, so it still measures the distance from the starting
  // position.
  if (MinDistance <= 0.0f) MinDistance = glm::length(Object().Position() - Target);
  platform::Engine& engine = Object().Graph().OwnerEngine();
  if (!controller_) controller_ = Object().Graph().FindObjectOfType<TilesGroupController>();
  TilesGroupController* controller = controller_.Get();
  const TilesGroup* board = controller ? controller->Board() : nullptr;
  // A board still being built (its tiles falling into place) or turned by a reshuffle is measured
  // once it stands; a held press keeps the tiles where the player aims.
  const bool building = board && board->InteractionBlocked;
  // While a board is being built it passes only until it has been framed once; afterwards it is
  // measured on each update. A held press stops new destinations, but a glide already under way
  // goes on below.
  if (board && (!building || board != framedBoard_) && !engine.Input().GetPointerButton(0)) {
    std::optional<BoardExtent> extent = MeasureBoard(*board, controller->Object());
    // Tiles still falling into place stand above the stack: a new board is framed at once by
    // its ground plan, no taller than wide, and measured again once it stands.
    if (extent && building) {
      extent->bottom = std::max(extent->bottom, extent->center.y - kTileHalfHeight);
      // With the centre at height 0, radius 4 and bottom -0.5, a falling tile that reaches 12
      // counts only up to 4.
      extent->top = std::clamp(extent->top, extent->bottom + 1.0f, extent->center.y + extent->radius);
    }
    // Comes after the clamp, which would otherwise cut this height off again.
    if (extent && KeepInViewTop) extent->top = std::max(extent->top, *KeepInViewTop);
    const float aspect = camera->Aspect();
    if (extent && NeedsReframe(*extent, aspect, board)) {
      FramingView view;
      view.rotation = Object().Rotation();
      view.fieldOfView = camera->fieldOfView;
      view.aspect = aspect;
      view.area = area_;
      view.target = Target;
      view.minDistance = MinDistance;
      destination_ = FramedCameraPosition(view, *extent);
      // Kept from the last framing, not the last update, so small changes add up: with radius 6
      // framed, 5.5 is ignored but 5 passes the default ReframeChange.
      framed_ = extent;
      framedArea_ = area_;
      framedAspect_ = aspect;
      framedBoard_ = board;
    }
  }
  const glm::vec3 now = Object().Position();
  if (!placed_ && framed_) {
    // The first board of the scene is shown framed at once.
    Object().SetPosition(destination_);
    placed_ = true;
    return;
  }
  const float dt = engine.Time().UnscaledDeltaTime();
  const float part = 1.0f - std::exp(-GlideRate * dt);
  // The exponential approach only closes a part of the way each time, so the last bit is snapped;
  // after that next equals now and the position is no longer written.
  const glm::vec3 next = glm::distance(now, destination_) < 1e-4f ? destination_ : now + (destination_ - now) * part;
  if (next != now) Object().SetPosition(next);
}

}  // namespace Velonti::Mosaro
