#include "AppIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Painter.h"
#include "Palette.h"
#include "Shapes.h"

namespace contentbuilder {
namespace {

constexpr Rgba kInk = Hex(0x3B2C1E);       // the silhouette's outline
constexpr Rgba kEdgeLine = Hex(0x8A7050);  // between a tile's face and its side
constexpr Rgba kSideLight = Hex(0xE0CCA8);
constexpr Rgba kSideDark = Hex(0xB8976A);
constexpr Rgba kShadow = Hex(0x2A1E12);

// Points run from -0.5 to 0.5 across the icon, y up, sampled kSamples times per pixel.
class IconCanvas {
 public:
  // Small icons take more samples per pixel, large ones need fewer.
  explicit IconCanvas(int size)
      : samples_(size <= 64 ? 4 : 2), image_(size * samples_, size * samples_), size_(size) {}

  // One final pixel in canvas units.
  float Pixel() const { return 1.0f / static_cast<float>(size_); }
  float Sample() const { return Pixel() / static_cast<float>(samples_); }
  // A length rounded to whole pixels (at least one), for the small sizes' crisp edges.
  float Snap(float length) const { return std::max(1.0f, std::round(length * static_cast<float>(size_))) * Pixel(); }

  void ForEach(const std::function<void(Vec2, Rgba&)>& paint) {
    const float s = Sample();
    for (int y = 0; y < image_.Height(); ++y) {
      for (int x = 0; x < image_.Width(); ++x) {
        paint({(static_cast<float>(x) + 0.5f) * s - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * s}, image_.At(x, y));
      }
    }
  }
  // Fills `shape` (negative inside) with a colour per point.
  void Fill(const Field& shape, const Shader& color, float opacity = 1.0f) {
    const float s = Sample();
    ForEach([&](Vec2 p, Rgba& c) {
      const float coverage = Coverage(shape(p), s) * opacity;
      if (coverage > 0.0f) c = OverStraight(c, color(p), coverage);
    });
  }
  Image Finish() const { return image_.Downsampled(samples_); }

 private:
  int samples_;
  Image image_;
  int size_;
};

// One tile: its face (a rounded square) and the side below and to the right of it, where its
// thickness shows.
struct IconTile {
  Vec2 center;      // of the face
  float half = 0;   // half the face's width
  float radius = 0; // of the face's corners
  Vec2 depth;       // from the face to the back of the tile
  Field symbol;     // in face units: -0.5..0.5 across the face
  Suit suit;
};

float Face(const IconTile& tile, Vec2 p) { return sdf::RoundBox(p - tile.center, {tile.half, tile.half}, tile.radius); }

// The face swept along the depth: the tile's whole outline.
float Slab(const IconTile& tile, Vec2 p) {
  constexpr int kSteps = 16;
  float d = Face(tile, p);
  // Far from the face, no point of the sweep is near either.
  const float reach = Length(tile.depth);
  if (d - reach > 0.02f) return d - reach;
  for (int i = 1; i <= kSteps; ++i) d = std::fmin(d, Face(tile, p - tile.depth * (static_cast<float>(i) / kSteps)));
  return d;
}

float SymbolAt(const IconTile& tile, Vec2 p) {
  const float width = tile.half * 2.0f;
  return tile.symbol((p - tile.center) * (1.0f / width)) * width;
}

void PaintTile(IconCanvas& canvas, const IconTile& tile, int size) {
  const float px = canvas.Pixel();
  const bool small = size < 48;
  const float outline = small ? px : std::max(px * 1.2f, 0.014f);
  const float edgeLine = small ? 0.0f : std::max(px * 0.8f, 0.006f);

  // The silhouette in ink, the side inside it, the face over the side.
  canvas.Fill([&](Vec2 p) { return Slab(tile, p); }, Solid(kInk));
  const float sideTop = tile.center.y - tile.half;
  const float sideBottom = sideTop + tile.depth.y;
  canvas.Fill([&](Vec2 p) { return Slab(tile, p) + outline; },
              Gradient(kSideLight, Mix(kSideLight, kSideDark, 0.5f), kSideDark, sideTop, sideBottom));
  if (small) {
    canvas.Fill([&](Vec2 p) { return Face(tile, p); }, Solid(kInk));
  } else {
    canvas.Fill([&](Vec2 p) { return Face(tile, p) - edgeLine; }, Solid(kEdgeLine));
  }
  const float faceInset = small ? outline : 0.0f;
  const Vec2 lightAt = tile.center + Vec2{-tile.half * 0.35f, tile.half * 0.4f};
  canvas.Fill([&](Vec2 p) { return Face(tile, p) + faceInset; },
              [&](Vec2 p) { return Mix(kIvoryLight, kIvoryShade, SmoothStep(0.1f, 1.3f, Length(p - lightAt) / tile.half)); });
  if (size >= 64) {
    // The engraved line just inside the face's edge.
    const float inset = tile.half * 0.1f;
    const float width = std::max(px * 0.5f, tile.half * 0.008f);
    canvas.Fill([&](Vec2 p) { return sdf::Ring(Face(tile, p) + inset, width); }, Solid(Scaled(kIvoryShade, 0.8f)), 0.6f);
    canvas.Fill([&](Vec2 p) { return sdf::Ring(Face(tile, p) + inset + width * 2.5f, width * 0.8f); }, Solid(Hex(0xFFFFFF)), 0.4f);
  }

  // The symbol: a soft shadow, its dark outline, a gradient fill and a gloss.
  const Field symbol = [&](Vec2 p) { return SymbolAt(tile, p); };
  const float symbolOutline = small ? px * 0.7f : std::max(px, tile.half * 0.035f);
  if (!small) {
    const Vec2 offset{tile.half * 0.03f, -tile.half * 0.05f};
    canvas.ForEach([&](Vec2 p, Rgba& c) {
      const float d = symbol(p - offset);
      const float a = 0.3f * (1.0f - SmoothStep(-tile.half * 0.05f, tile.half * 0.08f, d));
      if (a > 0.0f) c = OverStraight(c, kShadow, a);
    });
  }
  canvas.Fill([&](Vec2 p) { return symbol(p) - symbolOutline; }, Solid(tile.suit.dark));
  const float top = tile.center.y + tile.half * 0.7f;
  const float bottom = tile.center.y - tile.half * 0.7f;
  const Shader fill = small ? Gradient(tile.suit.base, tile.suit.base, Mix(tile.suit.base, tile.suit.dark, 0.3f), top, bottom)
                            : Gradient(tile.suit.light, tile.suit.base, Mix(tile.suit.base, tile.suit.dark, 0.4f), top, bottom);
  canvas.Fill(symbol, fill);
  if (!small) {
    const Vec2 glossAt = tile.center + Vec2{-tile.half * 0.18f, tile.half * 0.25f};
    const float spread = tile.half * tile.half;
    canvas.ForEach([&](Vec2 p, Rgba& c) {
      const float d = symbol(p);
      if (d > 0.0f || c.a <= 0.0f) return;
      const Vec2 g = p - glossAt;
      const float gloss = 0.35f * std::exp(-(g.x * g.x * 5.0f + g.y * g.y * 9.0f) / spread);
      c = OverStraight(c, Hex(0xFFFFFF), gloss * SmoothStep(0.0f, tile.half * 0.08f, -d));
    });
  }
}

// A fat five-pointed star and a ring round a dot, in face units.
float IconStar(Vec2 p) { return sdf::Star(p - Vec2{0.0f, -0.02f}, 5, 0.4f, 0.5f) - 0.02f; }
// The small sizes' star keeps a pixel of ivory round its tips.
float SmallIconStar(Vec2 p) { return sdf::Star(p - Vec2{0.0f, -0.03f}, 5, 0.36f, 0.52f) - 0.01f; }
float SmallIconRing(Vec2 p) { return sdf::Union(sdf::Ring(sdf::Circle(p, 0.22f), 0.085f), sdf::Circle(p, 0.06f)); }
float IconRing(Vec2 p) { return sdf::Union(sdf::Ring(sdf::Circle(p, 0.25f), 0.085f), sdf::Circle(p, 0.07f)); }

}  // namespace

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
  return sizes;
}

Image PaintAppIcon(int size) {
  IconCanvas canvas(size);
  const float px = canvas.Pixel();
  const Suit& ember = Suits()[0];
  const Suit& sapphire = Suits()[1];
  if (size < 32) {
    // One tile filling the square: face from the first pixel, the side two pixels deep.
    IconTile tile;
    const float depth = canvas.Snap(0.125f);
    const float width = 1.0f - px * 2.0f - depth;
    tile.half = width * 0.5f;
    tile.center = {-0.5f + px + tile.half, 0.5f - px - tile.half};
    tile.radius = canvas.Snap(0.12f);
    tile.depth = {depth, -depth};
    tile.symbol = SmallIconStar;
    tile.suit = ember;
    PaintTile(canvas, tile, size);
    return canvas.Finish();
  }
  // A second tile behind, up and to the right, its ring showing above the front tile.
  IconTile back;
  back.half = 0.215f;
  back.center = {0.2f, 0.245f};
  back.radius = 0.06f;
  back.depth = {0.05f, -0.07f};
  back.symbol = IconRing;
  back.suit = sapphire;
  IconTile front;
  front.half = 0.3f;
  front.center = {-0.13f, -0.06f};
  front.radius = 0.075f;
  front.depth = {0.065f, -0.09f};
  front.symbol = IconStar;
  front.suit = ember;
  if (size < 48) {
    back.symbol = SmallIconRing;
    front.symbol = SmallIconStar;
    // Edges on whole pixels.
    auto snap = [&](float v) { return std::round(v / px) * px; };
    for (IconTile* tile : {&back, &front}) {
      tile->half = snap(tile->half * 2.0f) * 0.5f;
      tile->center = {snap(tile->center.x - tile->half) + tile->half, snap(tile->center.y + tile->half) - tile->half};
      tile->depth = {canvas.Snap(tile->depth.x), -canvas.Snap(-tile->depth.y)};
    }
  }
  PaintTile(canvas, back, size);
  if (size >= 48) {
    // The front tile's soft shadow on the tile behind.
    canvas.ForEach([&](Vec2 p, Rgba& c) {
      if (c.a <= 0.0f) return;
      const float d = Slab(front, p - Vec2{0.025f, -0.02f});
      const float a = 0.35f * (1.0f - SmoothStep(-0.02f, 0.05f, d));
      if (a > 0.0f) c = OverStraight(c, kShadow, a * c.a);
    });
  }
  PaintTile(canvas, front, size);
  return canvas.Finish();
}

}  // namespace contentbuilder
