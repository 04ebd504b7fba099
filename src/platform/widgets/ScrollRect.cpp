#include "platform/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"

namespace platform {
namespace {

constexpr float kScrollSizeEpsilon = 0.001f;
constexpr float kScrollStopSpeed = 1.0f;      // units per second below which coasting stops
constexpr float kScrollSnapDistance = 0.01f;  // a spring this close to its rest is there

// A rectangle on the screen in the units of `space` (relative to its pivot point).
Rect ScrollScreenToSpace(const Rect& screen, const RectTransform* space) {
  if (!space) return screen;
  const glm::vec2 a = space->ScreenToLocal(screen.min);
  const glm::vec2 b = space->ScreenToLocal(screen.max);
  // A negative local scale swaps the corners, so they are sorted again.
  return {glm::min(a, b), glm::max(a, b)};
}

// How far the content must go past its bounds to appear stretched by `overStretch`: less and
// less the further it is pulled.
float ScrollRubberDelta(float overStretch, float viewSize) {
  if (!(viewSize > 0.0f)) return 0.0f;
  // Approaches viewSize but never reaches it: in a view of 100, a pull of 100 shows as about 35.5
  // and one of 200 as about 52.4.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from current to target over about smoothTime seconds.
float ScrollSmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the spring
  // diverge.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {  // overshot
    output = target;
    speed = 0.0f;
  }
  return output;
}

}  // namespace

RectTransform& ScrollRect::ViewportRect() const {
  if (RectTransform* set = viewport.Get()) return *set;
  return RectTransform::Of(Object());
}

// Requires content to be set. Screen pixels are the common ground, since viewport and content may
// have different parents; the result is in the units anchoredPosition moves in, so differences can
// be added to it directly.
ScrollRect::Bounds ScrollRect::CurrentBounds() const {
  const RectTransform* space = content->ParentRect();
  return {ScrollScreenToSpace(ViewportRect().ScreenRect(), space), ScrollScreenToSpace(content->ScreenRect(), space)};
}

// Returns what must be added on top of delta, zero on an axis that does not scroll. With a view of
// 0..100, content at -50..150 and a delta of 70, the low edge lands at 20 and the offset is -20.
glm::vec2 ScrollRect::Offset(const Bounds& bounds, const glm::vec2& delta) const {
  glm::vec2 offset{0.0f};
  const bool scrolls[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    const float low = bounds.content.min[axis] + delta[axis];
    const float high = bounds.content.max[axis] + delta[axis];
    const float viewLow = bounds.view.min[axis];
    const float viewHigh = bounds.view.max[axis];
    if (high - low <= viewHigh - viewLow + kScrollSizeEpsilon) {
      // Content that fits rests at the left, and at the top.
      offset[axis] = axis == 0 ? viewLow - low : viewHigh - high;
    } else if (low > viewLow) {
      offset[axis] = viewLow - low;
    } else if (high < viewHigh) {
      offset[axis] = viewHigh - high;
    }
  }
  return offset;
}

glm::vec2 ScrollRect::PointerInContentSpace(const glm::vec2& screen) const {
  const RectTransform* space = content->ParentRect();
  return space ? space->ScreenToLocal(screen) : screen;
}

void ScrollRect::SetContentPosition(const glm::vec2& position) {
  if (content->anchoredPosition != position) content->anchoredPosition = position;
}

// 0 means the left or bottom edges meet, 1 the right or top ones; content at -50..150 in a view of
// 0..100 gives 50 / 100 = 0.5. An axis with nothing to scroll keeps 0 for x and 1 for y, matching
// where Offset rests content that fits.
glm::vec2 ScrollRect::NormalizedPosition() const {
  glm::vec2 normalized{0.0f, 1.0f};
  if (!content) return normalized;
  const Bounds bounds = CurrentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float spare = bounds.content.max[axis] - bounds.content.min[axis] - (bounds.view.max[axis] - bounds.view.min[axis]);
    if (spare > kScrollSizeEpsilon) normalized[axis] = (bounds.view.min[axis] - bounds.content.min[axis]) / spare;
  }
  return normalized;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  if (!content || !std::isfinite(value)) return;
  const Bounds bounds = CurrentBounds();
  const float spare = bounds.content.max[axis] - bounds.content.min[axis] - (bounds.view.max[axis] - bounds.view.min[axis]);
  if (spare <= kScrollSizeEpsilon) return;
  // Inverts NormalizedPosition: for a view of 0..100, content at -50..150 and value 0.25, the low
  // edge should be at -25, a shift of +25.
  const float wantedLow = bounds.view.min[axis] - value * spare;
  glm::vec2 position = content->anchoredPosition;
  position[axis] += wantedLow - bounds.content.min[axis];
  SetContentPosition(position);
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

void ScrollRect::BringIntoView(const RectTransform& descendant) {
  if (!content) return;
  const RectTransform* space = content->ParentRect();
  const Bounds bounds = CurrentBounds();
  const Rect target = ScrollScreenToSpace(descendant.ScreenRect(), space);
  glm::vec2 delta{0.0f};
  const bool scrolls[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    if (target.max[axis] - target.min[axis] > bounds.view.max[axis] - bounds.view.min[axis] ||
        target.min[axis] < bounds.view.min[axis]) {
      delta[axis] = bounds.view.min[axis] - target.min[axis];
    } else if (target.max[axis] > bounds.view.max[axis]) {
      delta[axis] = bounds.view.max[axis] - target.max[axis];
    }
  }
  if (delta == glm::vec2(0.0f)) return;
  if (movementType != MovementType::Unrestricted) delta += Offset(bounds, delta);
  velocity_ = glm::vec2(0.0f);
  SetContentPosition(content->anchoredPosition + delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }

void ScrollRect::OnInitializePotentialDrag(const WidgetPointerEvent& event) {
  if (event.button == 0) velocity_ = glm::vec2(0.0f);  // a touch catches the coasting content
}

void ScrollRect::OnBeginDrag(const WidgetPointerEvent& event) {
  if (event.button != 0 || !content || !IsActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  // From the press point: the content follows the hand from where it touched.
  dragStartPointer_ = PointerInContentSpace(event.pressPosition);
  // OnDrag works from the whole displacement since the press, so the rubber band is not applied
  // again to an already stretched position.
  dragStartContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const WidgetPointerEvent& event) {
  if (!dragging_ || event.button != 0) return;
  if (!content || !IsActiveAndEnabled()) {
    dragging_ = false;
    return;
  }
  const glm::vec2 current = content->anchoredPosition;
  glm::vec2 position = dragStartContent_ + (PointerInContentSpace(event.position) - dragStartPointer_);
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (movementType != MovementType::Unrestricted) {
    const Bounds bounds = CurrentBounds();
    // The bounds describe the content where it is now, hence the delta from current. Adding the
    // offset puts the edge on its bound; Elastic then gives back the damped part of the pull.
    const glm::vec2 offset = Offset(bounds, position - current);
    position += offset;
    if (movementType == MovementType::Elastic) {
      const glm::vec2 viewSize = bounds.view.Size();
      for (int axis = 0; axis < 2; ++axis) {
        if (offset[axis] != 0.0f) position[axis] -= ScrollRubberDelta(offset[axis], viewSize[axis]);
      }
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const WidgetPointerEvent& event) {
  if (event.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(const WidgetPointerEvent& event) {
  if (!content || !IsActiveAndEnabled() || event.scrollDelta == 0.0f) return;
  // Canvas units per notch, in the units the content moves in.
  const Canvas* canvas = content->GetCanvas();
  const float pixels = event.scrollDelta * scrollSensitivity * (canvas ? canvas->ScaleFactor() : 1.0f);
  const RectTransform* space = content->ParentRect();
  // The canvas scale cancels out but the local scales do not: 10 canvas units become 5 under a
  // parent scaled by 2, the same distance on screen.
  const glm::vec2 move = pixels * (space ? space->PixelToLocalScale() : glm::vec2(1.0f));
  // Turning the wheel away from the user goes towards the start: the top, or the left.
  const glm::vec2 current = content->anchoredPosition;
  glm::vec2 position = current;
  // With both axes enabled the wheel moves only the vertical one.
  if (vertical) {
    position.y -= move.y;
  } else if (horizontal) {
    position.x += move.x;
  }
  // The wheel stops at the edge even when Elastic; only drags stretch the content.
  if (movementType != MovementType::Unrestricted) position += Offset(CurrentBounds(), position - current);
  velocity_ = glm::vec2(0.0f);
  SetContentPosition(position);
}

// Sets the baseline, so the first OnLateUpdate does not report the starting position as a change.
void ScrollRect::OnStart() {
  if (RectTransform* moved = content.Get()) lastContentPosition_ = moved->anchoredPosition;
}

void ScrollRect::OnLateUpdate() {
  if (!content) return;
  const float dt = Engine::Current().Time().UnscaledDeltaTime();
  const glm::vec2 current = content->anchoredPosition;
  const bool scrolls[2] = {horizontal, vertical};
  if (!dragging_ && dt > 0.0f) {
    const Bounds bounds = CurrentBounds();
    const glm::vec2 offset = movementType == MovementType::Unrestricted ? glm::vec2(0.0f) : Offset(bounds, glm::vec2(0.0f));
    if (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f)) {
      glm::vec2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis]) {
          // The spring takes precedence over coasting outside the bounds and inherits its speed,
          // so a fling past the edge slows and returns smoothly.
          velocity_[axis] = 0.0f;
        } else if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
          float speed = velocity_[axis];
          const float target = position[axis] + offset[axis];
          position[axis] = ScrollSmoothDamp(position[axis], target, speed, elasticity, dt);
          // The spring only creeps towards its target; snapping ends the motion and with it the
          // change events.
          if (std::abs(target - position[axis]) < kScrollSnapDistance) {
            position[axis] = target;
            speed = 0.0f;
          }
          velocity_[axis] = speed;
        } else if (inertia) {
          // decelerationRate is the fraction of speed left after one second, whatever the frame
          // rate: 0.25 leaves half after 0.5 seconds.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[axis]) < kScrollStopSpeed) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        const glm::vec2 back = Offset(bounds, position - current);
        position += back;
        for (int axis = 0; axis < 2; ++axis) {
          // An axis that hit its edge loses its speed, or it would keep pushing against the bound.
          if (back[axis] != 0.0f) velocity_[axis] = 0.0f;
        }
      }
      SetContentPosition(position);
    }
  }
  if (dragging_ && inertia && dt > 0.0f) {
    // The speed of the hand, smoothed over a few frames, is what the content keeps on release.
    const glm::vec2 handSpeed = (content->anchoredPosition - lastContentPosition_) / dt;
    // A 0.02 second frame contributes 20 percent of the new speed, and the cap stops a long frame
    // from overshooting it. Holding still before release lets the speed fade.
    velocity_ = glm::mix(velocity_, handSpeed, std::min(1.0f, dt * 10.0f));
  }
  // Must follow the speed measurement, which needs the previous frame's position. Comparing once
  // per frame merges several moves into one event, and storing the position before Invoke lets a
  // listener's own move be noticed next frame.
  if (content->anchoredPosition != lastContentPosition_) {
    lastContentPosition_ = content->anchoredPosition;
    onValueChanged.Invoke(NormalizedPosition());
  }
}

}  // namespace platform
