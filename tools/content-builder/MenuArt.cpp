#include "MenuArt.h"

#include <algorithm>
#include <cmath>

#include "Shapes.h"

namespace contentbuilder {
namespace {

constexpr int kMenuArtSize = 128;
constexpr float kMenuArtOutline = 5.0f;
constexpr Rgba kMenuArtInk = Hex(0x4A3A2A);
constexpr Rgba kMenuArtTop = Hex(0xFFFFFF);
constexpr Rgba kMenuArtBottom = Hex(0xE6DDCE);

// A padlock: a rounded body with a keyhole under an arched shackle, in a 128 x 128 frame
// centred on the origin, y up.
float MenuArtLock(Vec2 p) {
  const float body = sdf::RoundBox(p - Vec2{0.0f, -20.0f}, {40.0f, 32.0f}, 10.0f);
  const Vec2 arch = p - Vec2{0.0f, 16.0f};
  const float upper = std::fmax(sdf::Ring(sdf::Circle(arch, 25.0f), 7.0f), -arch.y);
  const float legs = sdf::Union(sdf::Segment(p, {-25.0f, 16.0f}, {-25.0f, 0.0f}), sdf::Segment(p, {25.0f, 16.0f}, {25.0f, 0.0f})) - 7.0f;
  const float shackle = sdf::Union(upper, legs);
  const float keyhole = sdf::Union(sdf::Circle(p - Vec2{0.0f, -14.0f}, 8.0f), sdf::RoundBox(p - Vec2{0.0f, -28.0f}, {3.5f, 11.0f}, 2.0f));
  return sdf::Union(sdf::Subtract(body, keyhole), shackle);
}

// White shaded to a warm grey downwards, a dark outline; transparent pixels carry the outline's
// colour so that filtering leaves no light fringe.
Image MenuArtIcon(float (*shape)(Vec2)) {
  Image image(kMenuArtSize, kMenuArtSize);
  constexpr int kSamples = 4;
  const float half = static_cast<float>(kMenuArtSize) * 0.5f;
  for (int y = 0; y < kMenuArtSize; ++y) {
    for (int x = 0; x < kMenuArtSize; ++x) {
      float cover = 0.0f;
      float fill = 0.0f;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Vec2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - half,
                       half - static_cast<float>(y) - (static_cast<float>(sy) + 0.5f) / kSamples};
          const float d = shape(p);
          if (d < 0.0f) cover += 1.0f;
          if (d < -kMenuArtOutline) fill += 1.0f;
        }
      }
      constexpr float kCount = static_cast<float>(kSamples * kSamples);
      cover /= kCount;
      fill /= kCount;
      const float t = std::clamp(0.5f - (static_cast<float>(y) - half) / static_cast<float>(kMenuArtSize), 0.0f, 1.0f);
      const Rgba face = Mix(kMenuArtBottom, kMenuArtTop, t);
      Rgba colour = cover > 0.0f ? Mix(kMenuArtInk, face, fill / cover) : kMenuArtInk;
      colour.a = cover;
      image.At(x, y) = colour;
    }
  }
  return image;
}

}  // namespace

std::vector<MenuArtPicture> BuildMenuArt() {
  std::vector<MenuArtPicture> pictures;
  pictures.push_back({"lock", MenuArtIcon(MenuArtLock)});
  return pictures;
}

}  // namespace contentbuilder
