#pragma once
// Things drawn by the interface: a graphic fills its object's rectangle. Its colour is multiplied
// by the tint that a selectable's transition sets and by the alpha of the canvas groups above it.
// A graphic with raycastTarget set catches pointer events inside its rectangle (within the masks
// above it); the topmost one under the pointer gets them.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color{1.0f};
  bool raycastTarget = true;
  // Set by a selectable's colour transition; multiplies `color`.
  Color tint{1.0f};
  // Set by the control this graphic belongs to while that control is not interactable (its
  // dimmed look); multiplies `color` as well.
  Color dim{1.0f};

  RectTransform& Rect() const { return RectTransform::Of(Object()); }
  // Whether a screen point lies on this graphic: inside its screen rectangle and the masks above.
  bool HitTest(const glm::vec2& screen) const;
  // color * tint * dim, with the canvas groups' alpha applied.
  Color DrawnColor() const;

  void OnCreate() override;  // makes sure the object has a rect transform
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when the sprite has no texture) stretched over the rectangle.
//   Simple: the whole sprite over the rectangle (keeping the sprite's aspect inside it when
//           preserveAspect is set).
//   Sliced: nine parts; the corners keep their size (border in texture pixels divided by
//           pixelsPerUnit, in canvas units), the edges and the middle stretch: rounded panels.
//   Filled: only the fillAmount (0..1) part is shown: Horizontal from the left (fillOrigin 0) or
//           right (1), Vertical from the bottom (0) or top (1), Radial360 around the centre
//           starting at the bottom (0), right (1), top (2) or left (3), clockwise or not.
class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  // Sliced: left, bottom, right, top, in texture pixels.
  glm::vec4 border{0.0f};
  float pixelsPerUnit = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  // The sprite's size in canvas units (its pixel size / pixelsPerUnit); zero without a texture.
  glm::vec2 NativeSize() const;
  void SetNativeSize();
};

}  // namespace platform
