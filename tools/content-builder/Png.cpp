#include "Png.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace contentbuilder {
namespace {

// A 4 × 4 Bayer matrix: thresholds in (-0.5, 0.5) of one 8-bit step.
float Dither(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

uint8_t Quantize(float value, float dither) {
  const float scaled = std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f + dither);
  return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngChannels channels) {
  const int count = channels == PngChannels::Rgba ? 4 : 3;
  std::vector<uint8_t> pixels(static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()) * static_cast<size_t>(count));
  size_t at = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Rgba& p = image.At(x, y);
      const float d = Dither(x, y);
      pixels[at++] = Quantize(p.r, d);
      pixels[at++] = Quantize(p.g, d);
      pixels[at++] = Quantize(p.b, d);
      // Alpha is not dithered: fully opaque and fully clear areas stay exact.
      if (count == 4) pixels[at++] = Quantize(p.a, 0.0f);
    }
  }
  std::vector<uint8_t> png;
  stbi_write_png_compression_level = 4;
  // The Sub filter on every row: smaller files for these soft pictures, and quicker than
  // trying every filter per row.
  stbi_write_force_png_filter = 1;
  if (!stbi_write_png_to_func(Append, &png, image.Width(), image.Height(), count, pixels.data(), image.Width() * count)) {
    throw std::runtime_error("PNG encoding failed");
  }
  return png;
}

}  // namespace contentbuilder
