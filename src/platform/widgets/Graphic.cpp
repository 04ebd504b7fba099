/*
 * Tests screen points against graphics, works out the colour they are drawn with and sizes images
 * from their sprites, with masks and group alpha taken from the object's surroundings.
 */
#include "platform/widgets/Graphic.h"

#include <glm/common.hpp>

#include "platform/widgets/Canvas.h"

namespace platform {

bool Graphic::HitTest(const glm::vec2& screen) const {
  if (!Rect().ScreenRect().Contains(screen)) return false;
  const std::optional<platform::Rect> clip = MaskClip(Object());
  // No clip means that no mask narrows the graphic's own rectangle.
  return !clip || clip->Contains(screen);
}

Color Graphic::DrawnColor() const {
  Color drawn = color * tint * dim;
  drawn.a *= GroupAlpha(Object());
  return drawn;
}

void Graphic::OnCreate() { RectTransform::Of(Object()); }

glm::vec2 Image::NativeSize() const {
  // Written as a negation so that a NaN is rejected along with zero and negative values before the
  // division.
  if (!sprite.texture || !(pixelsPerUnit > 0.0f)) return glm::vec2(0.0f);
  glm::vec2 pixels = glm::abs(sprite.rectSize);  // a flipped sprite has a negative height
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) {
    // A sprite without a usable rectangle counts as its whole texture: 64 by 32 pixels at 2 per
    // unit give 32 by 16.
    pixels = {static_cast<float>(sprite.texture->Width()), static_cast<float>(sprite.texture->Height())};
  }
  return pixels / pixelsPerUnit;
}

void Image::SetNativeSize() {
  // Keeps the current size instead of collapsing the rectangle to zero.
  if (!sprite.texture) return;
  const glm::vec2 size = NativeSize();
  RectTransform& rect = Rect();
  rect.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  rect.SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

}  // namespace platform
