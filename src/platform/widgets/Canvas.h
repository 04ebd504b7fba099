#pragma once
// The roots of the interface. A canvas covers the whole screen (overlay); its area in canvas
// units is the screen size divided by its scale factor, which a CanvasScaler on the same object
// sets. Canvases are drawn above the 3D scene, in increasing sorting order (creation order among
// equal ones); inside a canvas, objects are drawn in hierarchy order, so later siblings and
// children are drawn above earlier ones.
#include <glm/vec2.hpp>

#include <optional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Rect.h"

namespace platform {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // Canvas units to screen pixels: the scaler's factor on this object, else 1.
  float ScaleFactor() const;
  // The canvas's area in canvas units.
  glm::vec2 Size() const;
  // A canvas with no canvas among its ancestors (nested canvases are drawn with their root).
  bool IsRootCanvas() const;

  // Every root canvas of the loaded scenes that is active and enabled, in drawing order (lowest
  // sorting order first; creation order among equal ones).
  static std::vector<Canvas*> RootCanvases();
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  // ConstantPixelSize: the factor itself.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the screen size the layouts were made for, and how far the width (0)
  // or the height (1) decides the factor; in between the factor is blended logarithmically:
  // 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match).
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;

  float ScaleFor(const glm::vec2& screenSize) const;

 private:
  // The last blended factor and what it was worked out from.
  struct Blend {
    glm::vec2 screen{-1.0f};
    glm::vec2 reference{0.0f};
    float match = 0.0f;
    float factor = 1.0f;
  };
  mutable Blend blended_;
};

// Alpha and interaction for an object and everything below it: alphas of nested groups multiply;
// a group that is not interactable makes the selectables below it not interactable; a group that
// does not block raycasts lets pointer events pass through the graphics below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing and the hit testing of the objects below it to this object's rectangle
// (the viewport of a scroll view).
class RectMask : public Component {};

// The effective alpha, interactable flag and raycast flag at an object (its own groups and
// those of its ancestors).
float GroupAlpha(const SceneObject& object);
bool GroupInteractable(const SceneObject& object);
bool GroupBlocksRaycasts(const SceneObject& object);
// The screen rectangle that the masks on an object and its ancestors leave visible, or
// none when no mask is above it.
std::optional<Rect> MaskClip(const SceneObject& object);

}  // namespace platform
