#pragma once
// A picture in floating-point RGBA (sRGB values 0..1, straight alpha) with the few compositing
// operations the pictures need.
#include <algorithm>
#include <vector>

namespace contentbuilder {

struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba Scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Paints `top` with coverage `alpha` over an opaque colour.
inline Rgba Over(const Rgba& under, const Rgba& top, float alpha) {
  const float t = std::clamp(alpha * top.a, 0.0f, 1.0f);
  return {under.r + (top.r - under.r) * t, under.g + (top.g - under.g) * t, under.b + (top.b - under.b) * t, under.a};
}
// Paints `top` with `coverage` over `under`, both with straight alpha (for pictures with clear
// parts).
inline Rgba OverStraight(const Rgba& under, const Rgba& top, float coverage) {
  const float a = std::clamp(coverage * top.a, 0.0f, 1.0f);
  const float keep = under.a * (1.0f - a);
  const float out = a + keep;
  if (out <= 0.0f) return {};
  return {(top.r * a + under.r * keep) / out, (top.g * a + under.g * keep) / out, (top.b * a + under.b * keep) / out, out};
}
// A colour from 0xRRGGBB.
constexpr Rgba Hex(unsigned rgb, float a = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

class Image {
 public:
  Image(int width, int height, Rgba fill = {}) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[Index(x, y)]; }
  const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Copies `source` with its top-left corner at (x, y).
  void Blit(const Image& source, int x, int y);
  // A copy shrunk by an integer factor (box filter).
  Image Downsampled(int factor) const;
  // A copy upside down.
  Image Flipped() const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

}  // namespace contentbuilder
