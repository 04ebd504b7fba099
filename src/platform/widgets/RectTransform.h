#pragma once
// The rectangle of an interface object, laid out in its parent's rectangle as such rectangles are
// everywhere: the anchors are fractions of the parent's rectangle (anchorMin its lower-left,
// anchorMax its upper-right corner), the pivot a fraction of the object's own rectangle.
//
//   anchor corners  a0 = parent.min + anchorMin * parent.size,  a1 = parent.min + anchorMax * parent.size
//   size            (a1 - a0) + sizeDelta
//   pivot point     a0 + (a1 - a0) * pivot + anchoredPosition
//   rectangle       from pivot point - size * pivot, of that size
//
// so an object anchored at (0, 0) and (1, 1) with a zero sizeDelta stretches over its parent.
// The offsets are the distances of the rectangle's corners from the anchor corners
// (offsetMin = min - a0, offsetMax = max - a1).
//
// Units are canvas units; the canvas maps them to screen pixels by its scale factor. The local
// scale of the scene object (x and y) scales the rectangle and everything inside it about the
// pivot point; the object's local position and rotation are not used by the layout.
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Rect.h"

namespace platform {

class Canvas;

enum class Axis { Horizontal, Vertical };

// Where a rectangle lies: its rectangle relative to its pivot point in its own units, and the
// mapping of those units to canvas units (canvas = offset + scale * local).
struct RectPlacement {
  Rect local;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};

  // The rectangle in canvas units, and in screen pixels at a canvas's scale factor.
  Rect InCanvas() const;
  Rect OnScreen(float scaleFactor) const;
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The object's rect transform, added when it has none.
  static RectTransform& Of(SceneObject& object);

  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  // Moves one corner, keeping the other where it is.
  void SetOffsetMin(const glm::vec2& offset);
  void SetOffsetMax(const glm::vec2& offset);
  // Sets the width or height, keeping the anchors and the pivot point.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors at (0, 0) and (1, 1), no offsets: covers the parent.
  void Stretch();

  // The nearest rect transform among the ancestors (none for a root).
  RectTransform* ParentRect() const;
  // The canvas this rectangle belongs to: the nearest Canvas on this object or an ancestor.
  Canvas* GetCanvas() const;

  // The rectangle relative to the pivot point, in this object's own unscaled units
  // (min = -size * pivot). For the object of a canvas: the canvas's whole area.
  Rect LocalRect() const;
  // The size of LocalRect().
  glm::vec2 Size() const { return LocalRect().Size(); }
  // The rectangle in canvas units from the canvas's lower-left corner, with the local scales of
  // this object and its ancestors applied.
  Rect CanvasRect() const;
  // The rectangle in screen pixels from the screen's lower-left corner.
  Rect ScreenRect() const;
  // Where this rectangle lies, worked out from the top of its chain of rectangles (a root
  // canvas, or a rectangle with no parent rectangle) down to it.
  RectPlacement Placement() const;
  // Where it lies when its parent rectangle lies at `parent`: a walk down a tree places each
  // child from its parent in constant time, with the same result as Placement(). Not for the
  // object of a root canvas, which lies over the canvas's area whatever is above it.
  RectPlacement PlacementUnder(const RectPlacement& parent) const;
  // A screen point in this object's own units relative to its pivot point (the inverse of the
  // mapping that ScreenRect uses); what a drag inside a widget works with.
  glm::vec2 ScreenToLocal(const glm::vec2& screen) const;
  // Local units per screen pixel along x and y (the inverse of the canvas scale and the local
  // scales): turns a pointer movement into a movement of this object's anchoredPosition.
  glm::vec2 PixelToLocalScale() const;
};

}  // namespace platform
