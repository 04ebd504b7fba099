/*
 * Copies, flips and shrinks pictures pixel by pixel; the flip and the shrink return new images.
 */
#include "Image.h"

namespace contentbuilder {

// Replaces alpha along with colour instead of blending, and drops pixels that fall outside this
// image.
void Image::Blit(const Image& source, int x, int y) {
  for (int sy = 0; sy < source.Height(); ++sy) {
    const int ty = y + sy;
    if (ty < 0 || ty >= height_) continue;
    for (int sx = 0; sx < source.Width(); ++sx) {
      const int tx = x + sx;
      if (tx >= 0 && tx < width_) At(tx, ty) = source.At(sx, sy);
    }
  }
}

Image Image::Flipped() const {
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out.At(x, y) = At(x, height_ - 1 - y);
  }
  return out;
}

// Rows and columns left over by the integer division are dropped; factor must not be zero.
Image Image::Downsampled(int factor) const {
  Image out(width_ / factor, height_ / factor);
  const float weight = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      Rgba sum;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const Rgba& p = At(x * factor + dx, y * factor + dy);
          // Colours are averaged weighted by alpha, so transparent samples do not darken edges.
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      }
      Rgba& q = out.At(x, y);
      q.a = sum.a * weight;
      // With factor 2, one opaque white sample among three clear ones gives white at alpha 0.25; a
      // fully clear block stays all zero.
      if (sum.a > 0.0f) q = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, q.a};
    }
  }
  return out;
}

}  // namespace contentbuilder
