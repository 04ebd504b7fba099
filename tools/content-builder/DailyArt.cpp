#include "DailyArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Shapes.h"

namespace contentbuilder {
namespace {

constexpr float kDailyPi = 3.14159265f;
constexpr Rgba kDailyInk = Hex(0x24304E);

// The signs, in a frame of 128 units centred on the origin, y up; negative inside.
float DailyArrowHead(Vec2 p, Vec2 tip, float angle, float size) {
  const Vec2 a = tip;
  const Vec2 b = tip + Rotate({-size, size * 0.75f}, angle);
  const Vec2 c = tip + Rotate({-size, -size * 0.75f}, angle);
  const std::array<Vec2, 3> v{a, b, c};
  return sdf::Polygon(p, v);
}

// Two arcs chasing each other: the puzzle reshuffles itself.
float DailyReshuffle(Vec2 p) {
  const float ring = sdf::Ring(sdf::Circle(p, 34.0f), 7.0f);
  // The ring cut at the top and the bottom of a frame turned by 45 degrees.
  const Vec2 q = Rotate(p, kDailyPi / 4.0f);
  const float arcs = std::fmax(ring, 10.0f - std::fabs(q.x));
  const float turn = -kDailyPi / 4.0f;
  const float heads = sdf::Union(DailyArrowHead(p, Rotate({-4.0f, 34.0f}, turn), kDailyPi + turn, 17.0f),
                                 DailyArrowHead(p, Rotate({4.0f, -34.0f}, turn), turn, 17.0f));
  return sdf::Union(arcs, heads);
}

// Three columns of tiles at different heights.
float DailyColumns(Vec2 p) {
  float d = 1e9f;
  const float heights[] = {-14.0f, 10.0f, -2.0f};
  for (int i = 0; i < 3; ++i) {
    const float x = -34.0f + 34.0f * static_cast<float>(i);
    for (int j = 0; j < 2; ++j) {
      d = sdf::Union(d, sdf::RoundBox(p - Vec2{x, heights[i] + 26.0f * static_cast<float>(j) - 13.0f}, {13.0f, 11.0f}, 4.0f));
    }
  }
  return d;
}

// A lightning bolt: matches in quick succession.
float DailySpeedChain(Vec2 p) {
  const std::array<Vec2, 6> bolt{Vec2{10.0f, 50.0f}, Vec2{-26.0f, -4.0f}, Vec2{-2.0f, -4.0f}, Vec2{-12.0f, -50.0f}, Vec2{28.0f, 8.0f}, Vec2{4.0f, 8.0f}};
  return sdf::Polygon(p, bolt) - 2.0f;
}

// Three quarters of a ring with an arrow: the stack turns by itself.
float DailyAutoRotate(Vec2 p) {
  const float ring = sdf::Ring(sdf::Circle(p, 34.0f), 7.5f);
  // Open in the upper right quarter.
  const float arc = std::fmin(p.x, p.y) > 0.0f ? 1e9f : ring;
  const float head = DailyArrowHead(p, {18.0f, 34.0f}, 0.0f, 18.0f);
  return sdf::Union(arc, head);
}

// Four tiles in a square: tiles by colour.
float DailyColorTiles(Vec2 p) {
  float d = 1e9f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 c{i % 2 == 0 ? -20.0f : 20.0f, i < 2 ? 20.0f : -20.0f};
    d = sdf::Union(d, sdf::RoundBox(p - c, {16.0f, 16.0f}, 5.0f));
  }
  return d;
}

// Tiles stacked into a tower: three, two, one.
float DailyTower(Vec2 p) {
  float d = 1e9f;
  for (int row = 0; row < 3; ++row) {
    const int count = 3 - row;
    for (int i = 0; i < count; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 32.0f;
      d = sdf::Union(d, sdf::RoundBox(p - Vec2{x, -34.0f + 32.0f * static_cast<float>(row)}, {14.0f, 13.0f}, 4.0f));
    }
  }
  return d;
}

struct DailySign {
  const char* name;
  float (*shape)(Vec2);
  Rgba top, bottom;  // the card's ground
};

const std::array<DailySign, 6>& DailySigns() {
  static const std::array<DailySign, 6> signs{{
      {"reshuffle", DailyReshuffle, Hex(0x5B7CFA), Hex(0x24306E)},
      {"columns", DailyColumns, Hex(0x37C2B0), Hex(0x174A5C)},
      {"speed-chain", DailySpeedChain, Hex(0xFFB347), Hex(0x9A3B1E)},
      {"autorotate", DailyAutoRotate, Hex(0x8E6CF0), Hex(0x3A2370)},
      {"color-tiles", DailyColorTiles, Hex(0xF06A9A), Hex(0x6E2350)},
      {"tower", DailyTower, Hex(0x6CC45A), Hex(0x23562E)},
  }};
  return signs;
}

// The sign at `scale` pixels per unit, centred at (cx, cy) of the picture: coverage of the
// whole sign (with its outline) and of its inside.
void DailyCover(float (*shape)(Vec2), float scale, float cx, float cy, int x, int y, float outline, float& cover, float& fill) {
  constexpr int kSamples = 4;
  cover = 0.0f;
  fill = 0.0f;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      const Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - cx) / scale,
                   (cy - static_cast<float>(y) - (static_cast<float>(sy) + 0.5f) / kSamples) / scale};
      const float d = shape(p);
      if (d < 0.0f) cover += 1.0f;
      if (d < -outline) fill += 1.0f;
    }
  }
  cover /= static_cast<float>(kSamples * kSamples);
  fill /= static_cast<float>(kSamples * kSamples);
}

Image DailyIcon(const DailySign& sign) {
  constexpr int kSize = 128;
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float cover = 0.0f, fill = 0.0f;
      DailyCover(sign.shape, 1.0f, 64.0f, 64.0f, x, y, 5.0f, cover, fill);
      const float t = std::clamp(static_cast<float>(y) / kSize, 0.0f, 1.0f);
      const Rgba face = Mix(Hex(0xFFFFFF), Hex(0xE4E8F2), t);
      Rgba colour = cover > 0.0f ? Mix(kDailyInk, face, fill / cover) : kDailyInk;
      colour.a = cover;
      image.At(x, y) = colour;
    }
  }
  return image;
}

Image DailyCard(const DailySign& sign) {
  constexpr int kWidth = 640, kHeight = 360;
  Image image(kWidth, kHeight);
  const float cx = kWidth * 0.5f, cy = kHeight * 0.5f;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float t = static_cast<float>(y) / kHeight;
      Rgba ground = Mix(sign.top, sign.bottom, t);
      // A glow behind the sign and faint diagonal bands.
      const float dx = (static_cast<float>(x) - cx) / kWidth, dy = (static_cast<float>(y) - cy) / kHeight;
      const float glow = std::exp(-(dx * dx + dy * dy) * 9.0f);
      ground = Over(ground, Hex(0xFFFFFF), 0.28f * glow);
      const float band = std::sin((static_cast<float>(x) + static_cast<float>(y)) * 0.045f);
      ground = Over(ground, Hex(0xFFFFFF), band > 0.6f ? 0.05f : 0.0f);
      // A soft shadow under the sign.
      float cover = 0.0f, fill = 0.0f;
      DailyCover(sign.shape, 1.8f, cx + 5.0f, cy + 7.0f, x, y, 0.0f, cover, fill);
      ground = Over(ground, Hex(0x000000), 0.25f * cover);
      DailyCover(sign.shape, 1.8f, cx, cy, x, y, 2.5f, cover, fill);
      if (cover > 0.0f) {
        const Rgba face = Mix(Hex(0xFFFFFF), Hex(0xE8ECF6), t);
        ground = Over(ground, Mix(kDailyInk, face, fill / cover), cover);
      }
      ground.a = 1.0f;
      image.At(x, y) = ground;
    }
  }
  return image;
}

}  // namespace

std::vector<DailyArtPicture> BuildDailyArt() {
  std::vector<DailyArtPicture> pictures;
  for (const DailySign& sign : DailySigns()) {
    pictures.push_back({std::string("dc-") + sign.name + "-icon", DailyIcon(sign), false});
    pictures.push_back({std::string("dc-") + sign.name + "-small", DailyCard(sign), true});
  }
  return pictures;
}

}  // namespace contentbuilder
