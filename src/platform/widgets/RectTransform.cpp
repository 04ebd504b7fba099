#include "platform/widgets/RectTransform.h"

#include <glm/common.hpp>

#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"

namespace platform {
namespace {

glm::vec2 RectScreenSize() {
  if (!Engine::HasCurrent()) return glm::vec2(0.0f);
  return glm::vec2(Engine::Current().Input().ScreenSize());
}

// The object of a root canvas: its rectangle is the canvas's area, whatever its own fields say.
const Canvas* RectRootCanvasOn(const RectTransform& rect) {
  const Canvas* canvas = rect.Object().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

// The area a rectangle with no parent rectangle lies in: its canvas's area (an object of a
// canvas without a rect transform), else the screen's.
Rect RectTopArea(const RectTransform& rect) {
  const Canvas* canvas = rect.GetCanvas();
  while (canvas && !canvas->IsRootCanvas()) canvas = canvas->Object().Parent()->GetComponentInParent<Canvas>();
  if (canvas) return {glm::vec2(0.0f), canvas->Size()};
  return {glm::vec2(0.0f), RectScreenSize()};
}

Rect RectAroundPivot(const glm::vec2& size, const glm::vec2& pivot) { return {-size * pivot, size * (1.0f - pivot)}; }

// Places `rect` in an area given in its parent's own units, the parent mapped by `parent`.
RectPlacement RectPlaceIn(const RectTransform& rect, const Rect& area, const glm::vec2& parentOffset, const glm::vec2& parentScale) {
  const glm::vec2 a0 = area.min + rect.anchorMin * area.Size();
  const glm::vec2 a1 = area.min + rect.anchorMax * area.Size();
  const glm::vec2 size = (a1 - a0) + rect.sizeDelta;
  const glm::vec2 pivotPoint = a0 + (a1 - a0) * rect.pivot + rect.anchoredPosition;
  const glm::vec3& own = rect.Object().LocalScale();
  RectPlacement placed;
  placed.local = RectAroundPivot(size, rect.pivot);
  placed.offset = parentOffset + parentScale * pivotPoint;
  placed.scale = parentScale * glm::vec2(own.x, own.y);
  return placed;
}

// From the top of the rectangle's chain (a root canvas, or a rectangle with no parent rectangle,
// which lies in the screen's area) down to `rect`, each rectangle placed in its parent's.
RectPlacement RectPlacementOf(const RectTransform& rect) {
  if (const Canvas* canvas = RectRootCanvasOn(rect)) {
    const glm::vec2 area = canvas->Size();
    RectPlacement placed;
    placed.local = RectAroundPivot(area, rect.pivot);
    placed.offset = area * rect.pivot;
    placed.scale = glm::vec2(1.0f);
    return placed;
  }
  if (const RectTransform* parent = rect.ParentRect()) return rect.PlacementUnder(RectPlacementOf(*parent));
  return RectPlaceIn(rect, RectTopArea(rect), glm::vec2(0.0f), glm::vec2(1.0f));
}

// The size of the area the rectangle's anchors refer to.
glm::vec2 RectParentAreaSize(const RectTransform& rect) {
  if (const RectTransform* parent = rect.ParentRect()) return parent->LocalRect().Size();
  return RectTopArea(rect).Size();
}

float RectScaleFactorOf(const RectTransform& rect) {
  const Canvas* canvas = rect.GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

float RectInverse(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

}  // namespace

Rect RectPlacement::InCanvas() const {
  const glm::vec2 a = offset + scale * local.min;
  const glm::vec2 b = offset + scale * local.max;
  return {glm::min(a, b), glm::max(a, b)};
}

Rect RectPlacement::OnScreen(float scaleFactor) const {
  const Rect canvas = InCanvas();
  return {canvas.min * scaleFactor, canvas.max * scaleFactor};
}

RectTransform& RectTransform::Of(SceneObject& object) {
  if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

glm::vec2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

glm::vec2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (1.0f - pivot); }

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
  const glm::vec2 delta = offset - OffsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (1.0f - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
  const glm::vec2 delta = offset - OffsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const glm::vec2 parent = RectParentAreaSize(*this);
  sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent[i];
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
}

RectTransform* RectTransform::ParentRect() const {
  for (SceneObject* at = Object().Parent(); at; at = at->Parent()) {
    if (RectTransform* rect = at->GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

Canvas* RectTransform::GetCanvas() const { return Object().GetComponentInParent<Canvas>(); }

Rect RectTransform::LocalRect() const {
  if (const Canvas* canvas = RectRootCanvasOn(*this)) return RectAroundPivot(canvas->Size(), pivot);
  if (const RectTransform* parent = ParentRect()) {
    const Rect area = parent->LocalRect();
    const glm::vec2 a0 = area.min + anchorMin * area.Size();
    const glm::vec2 a1 = area.min + anchorMax * area.Size();
    return RectAroundPivot((a1 - a0) + sizeDelta, pivot);
  }
  return RectAroundPivot(RectTopArea(*this).Size() * (anchorMax - anchorMin) + sizeDelta, pivot);
}

RectPlacement RectTransform::Placement() const { return RectPlacementOf(*this); }

RectPlacement RectTransform::PlacementUnder(const RectPlacement& parent) const {
  return RectPlaceIn(*this, parent.local, parent.offset, parent.scale);
}

Rect RectTransform::CanvasRect() const { return RectPlacementOf(*this).InCanvas(); }

Rect RectTransform::ScreenRect() const { return RectPlacementOf(*this).OnScreen(RectScaleFactorOf(*this)); }

glm::vec2 RectTransform::ScreenToLocal(const glm::vec2& screen) const {
  const RectPlacement placed = RectPlacementOf(*this);
  const glm::vec2 canvas = screen * RectInverse(RectScaleFactorOf(*this));
  const glm::vec2 shifted = canvas - placed.offset;
  return {shifted.x * RectInverse(placed.scale.x), shifted.y * RectInverse(placed.scale.y)};
}

glm::vec2 RectTransform::PixelToLocalScale() const {
  const RectPlacement placed = RectPlacementOf(*this);
  const glm::vec2 perPixel = placed.scale * RectScaleFactorOf(*this);
  return {RectInverse(perPixel.x), RectInverse(perPixel.y)};
}

}  // namespace platform
