/*
 * Draws the pictures of the special tiles and assembles them into one atlas texture. The faces
 * painted here start from a ceramic base and then build up their symbol in layers of signed
 * distance shapes; a later layer covers an earlier one, so the order of the paint calls is part of
 * the drawing. BuildSpecialTilesTexture takes one picture per column and copies it down the rows.
 * Shape coordinates are centred on the cell with y pointing up and don't depend on the size in
 * pixels.
 */
#include "SpecialTiles.h"

#include <array>
#include <cmath>
#include <vector>

#include "Atlas.h"
#include "Faces.h"
#include "Painter.h"
#include "Palette.h"
#include "Rng.h"

namespace contentbuilder {
namespace {

constexpr float kTau = 6.2831853f;

// Each channel is a clamped triangle wave over h. At h = 0.5 red is 0 while green and blue are
// both 1, which gives cyan; h = 0 and h = 1 both give red, so a full turn closes without a seam.
Rgba Hue(float h) {
  // A soft rainbow: hue 0..1 through red, yellow, green, cyan, blue, magenta.
  const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
  const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
  const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
  return Mix({r, g, b, 1.0f}, Hex(0xFFFFFF), 0.18f);
}

// A four-pointed sparkle.
float Sparkle(Vec2 p, Vec2 at, float size) {
  // Folding the point into one quadrant makes the four quarters mirror images. The result is a
  // distance, so it can be painted like any other shape.
  const Vec2 q{std::fabs(p.x - at.x), std::fabs(p.y - at.y)};
  return sdf::Star(Vec2{q.x, q.y}, 4, size, 0.28f);
}

// One random value is added to all three channels of a pixel, so the grain changes the lightness
// and not the hue. Alpha is forced to 1, so this belongs on a fully covered canvas.
void PaintSpeckle(Canvas& canvas, uint64_t seed) {
  Rng rng(seed);
  canvas.ForEach([&](Vec2, Rgba& c) {
    const float n = static_cast<float>(rng.Uniform() - 0.5) * 0.016f;
    c = {c.r + n, c.g + n, c.b + n, 1.0f};
  });
}

Image PaintTintedBody(Rgba center, Rgba edge, uint64_t seed) {
  Canvas canvas(kCellSize);
  // The speckle offsets the colours already on the canvas, so the ceramic has to be laid down
  // first.
  PaintCeramic(canvas, center, edge, false);
  PaintSpeckle(canvas, seed);
  return canvas.Finish();
}

Image PaintTimeFace() {
  Canvas canvas(kCellSize);
  // No engraved line: the time face's cut reaches a few pixels past its cell, where a second
  // line would show.
  PaintCeramic(canvas, Hex(0xF4F8FA), Hex(0xC9DCE6), false);
  const Rgba teal = Hex(0x1E7FA6);
  const Rgba deep = Hex(0x0D3D55);
  SymbolStyle case_;
  case_.fill = Gradient(Hex(0x6CC3E6), teal, Hex(0x155E80), 0.36f, -0.32f);
  case_.outline = deep;
  // The stopwatch case with its crown and side button.
  PaintSymbol(canvas,
              [](Vec2 p) {
                // The case, dial, ticks, hands and caps share the centre (0, -0.03), slightly
                // below the middle to leave room for the crown. Moving the watch means changing
                // that offset in all of them.
                const float body = sdf::Circle(p - Vec2{0.0f, -0.03f}, 0.31f);
                const float crown = sdf::RoundBox(p - Vec2{0.0f, 0.33f}, {0.055f, 0.05f}, 0.02f);
                const float stem = sdf::RoundBox(p - Vec2{0.0f, 0.29f}, {0.025f, 0.04f}, 0.01f);
                // Turning the point by 45 degrees counter-clockwise turns the box clockwise, so
                // the button leans outwards to the upper right.
                const float button = sdf::RoundBox(Rotate(p - Vec2{0.22f, 0.22f}, 0.785f), {0.035f, 0.04f}, 0.015f);
                // Joining the parts into one distance gives them a single outline around the whole
                // silhouette, without lines where crown, stem and button meet the case.
                return sdf::Union(sdf::Union(body, crown), sdf::Union(stem, button));
              },
              case_);
  SymbolStyle dial;
  dial.fill = Gradient(Hex(0xFFFFFF), Hex(0xFBFDFE), Hex(0xE3EEF3), 0.2f, -0.28f);
  dial.outline = Hex(0x155E80);
  dial.outlineWidth = 0.008f;
  dial.shadow = 0.0f;
  dial.gloss = 0.0f;
  dial.rim = -0.25f;  // the dial sits inside the case: shaded at the top, lit below
  PaintSymbol(canvas, [](Vec2 p) { return sdf::Circle(p - Vec2{0.0f, -0.03f}, 0.245f); }, dial);
  // Twelve ticks, the quarters longer.
  PaintFlat(canvas,
            [](Vec2 p) {
              const Vec2 q = p - Vec2{0.0f, -0.03f};
              float d = 1.0f;
              for (int i = 0; i < 12; ++i) {
                const float a = kTau * static_cast<float>(i) / 12.0f;
                // Sine for x and cosine for y start at the top and run clockwise: i = 0 points up
                // and i = 3 points right.
                const Vec2 dir{std::sin(a), std::cos(a)};
                const float inner = i % 3 == 0 ? 0.165f : 0.19f;
                // Subtracting a half-width from a segment's distance turns it into a bar with
                // round ends. A quarter tick runs from 0.165 to 0.215, the others from 0.19. The
                // minimum over the loop merges the twelve into one shape, painted in one pass.
                d = std::fmin(d, sdf::Segment(q, dir * inner, dir * 0.215f) - (i % 3 == 0 ? 0.013f : 0.008f));
              }
              return d;
            },
            deep);
  // The hands at ten past ten and the centre cap.
  PaintFlat(canvas,
            [](Vec2 p) {
              const Vec2 q = p - Vec2{0.0f, -0.03f};
              const float hour = sdf::Segment(q, {0.0f, 0.0f}, Vec2{-0.105f, 0.06f}) - 0.016f;
              const float minute = sdf::Segment(q, {0.0f, 0.0f}, Vec2{0.1f, 0.135f}) - 0.011f;
              return sdf::Union(hour, minute);
            },
            deep);
  // This thin hand runs from 0.03 above the centre to 0.17 below it. It comes after the dark hands
  // to lie over them, and the two discs that follow cover the point where the hands meet.
  PaintFlat(canvas, [](Vec2 p) { return sdf::Segment(p - Vec2{0.0f, -0.03f}, {0.0f, 0.03f}, {0.0f, -0.17f}) - 0.005f; }, Hex(0xE0503A));
  PaintFlat(canvas, [](Vec2 p) { return sdf::Circle(p - Vec2{0.0f, -0.03f}, 0.03f); }, Hex(0xE0503A));
  PaintFlat(canvas, [](Vec2 p) { return sdf::Circle(p - Vec2{0.0f, -0.03f}, 0.012f); }, Hex(0xFFFFFF), 0.8f);
  return canvas.Finish();
}

Image PaintWildFace() {
  Canvas canvas(kCellSize);
  PaintCeramic(canvas, Hex(0xFBF8FF), Hex(0xD9CDEA), true);
  PaintGlow(canvas, {0.0f, -0.01f}, 0.26f, Hex(0xFFF4C8), 0.55f);
  SymbolStyle star;
  star.fill = [](Vec2 p) {
    // Rainbow bands around the centre, lighter towards the middle.
    const float h = std::fmod(std::atan2(p.y + 0.01f, p.x) / kTau + 1.25f, 1.0f);
    return Mix(Hue(h), Hex(0xFFFFFF), SmoothStep(0.16f, 0.0f, Length(p - Vec2{0.0f, -0.01f})) * 0.7f);
  };
  star.outline = Hex(0x4A2A6A);
  star.rim = 0.25f;
  // Subtracting 0.02 grows the star by that much and rounds its tips.
  const auto shape = [](Vec2 p) { return sdf::Star(p - Vec2{0.0f, -0.015f}, 5, 0.35f, 0.48f) - 0.02f; };
  PaintSymbol(canvas, shape, star);
  // A white inner star line and a few sparkles around.
  PaintFlat(canvas, [](Vec2 p) { return sdf::Ring(sdf::Star(p - Vec2{0.0f, -0.015f}, 5, 0.2f, 0.48f), 0.008f); }, Hex(0xFFFFFF), 0.75f);
  const Rgba gold = Hex(0xF2B705);
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {0.33f, 0.31f}, 0.075f); }, gold);
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {-0.33f, 0.25f}, 0.055f); }, Hex(0x7FB8F0));
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {-0.3f, -0.33f}, 0.06f); }, Hex(0xEE7FB0));
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {0.34f, -0.27f}, 0.045f); }, Hex(0x6CCB9A));
  return canvas.Finish();
}

// One flat-coloured polygon of a cut stone, its corners in order around the edge as sdf::Polygon
// expects.
struct Facet {
  std::vector<Vec2> corners;
  Rgba color;
};

// Paints a faceted stone: facets flat in their shades, then the outline and glints.
void PaintStone(Canvas& canvas, const std::vector<Vec2>& outline, const std::vector<Facet>& facets, Rgba edge) {
  // The whole silhouette is filled with the edge colour first and shows through wherever the
  // facets leave a gap. Rim and gloss are off, so the facets alone carry the shading.
  SymbolStyle base;
  base.fill = Solid(edge);
  base.outline = Scaled(edge, 0.45f);
  base.rim = 0.0f;
  base.gloss = 0.0f;
  PaintSymbol(canvas, [&](Vec2 p) { return sdf::Polygon(p, outline); }, base);
  for (const Facet& facet : facets) {
    // Points well outside the facet's bounds skip the polygon distance.
    Vec2 low{1.0f, 1.0f}, high{-1.0f, -1.0f};
    for (const Vec2& v : facet.corners) {
      low = {std::fmin(low.x, v.x), std::fmin(low.y, v.y)};
      high = {std::fmax(high.x, v.x), std::fmax(high.y, v.y)};
    }
    PaintFlat(canvas,
              [&](Vec2 p) {
                // A constant 1 stands for far outside. The margin of 0.02 keeps the true distance
                // near the facet's border, where anti-aliasing needs it.
                if (p.x < low.x - 0.02f || p.y < low.y - 0.02f || p.x > high.x + 0.02f || p.y > high.y + 0.02f) return 1.0f;
                // Adding 0.004 shrinks the facet by that much, so two neighbours leave a seam
                // about 0.008 wide in the base colour.
                return sdf::Polygon(p, facet.corners) + 0.004f;
              },
              facet.color);
  }
}

Image PaintGemFace() {
  Canvas canvas(kCellSize);
  PaintCeramic(canvas, Hex(0xFFF6EE), Hex(0xE9CDB8), true);
  PaintGlow(canvas, {0.0f, 0.0f}, 0.3f, Hex(0xFFD9E6), 0.5f);
  // A shield-cut stone: a flat table at the top, the girdle, and a point at the bottom.
  const Vec2 tl{-0.17f, 0.25f}, tr{0.17f, 0.25f}, gr{0.33f, 0.09f}, gl{-0.33f, 0.09f}, bottom{0.0f, -0.31f};
  const Vec2 ml{-0.09f, 0.09f}, mr{0.09f, 0.09f}, top{0.0f, 0.25f};
  const Rgba c1 = Hex(0xF25C8A), c2 = Hex(0xD1245A), c3 = Hex(0xA3123F), c4 = Hex(0xFF9DBB), c5 = Hex(0x7D0B2E);
  // The triangles share corners so that they meet along common edges. The last one is a dark
  // sliver on the lower left edge that overlaps the facet gl, ml, bottom, so it must be painted
  // after it.
  std::vector<Facet> facets = {
      {{tl, top, ml}, c4},        {{top, tr, mr}, c1},     {{top, mr, ml}, Hex(0xFFC4D6)},
      {{tl, ml, gl}, c1},         {{tr, gr, mr}, c2},      {{gl, ml, bottom}, c2},
      {{ml, mr, bottom}, c1},     {{mr, gr, bottom}, c3},  {{gl, bottom, Vec2{-0.2f, -0.02f}}, c5},
  };
  PaintStone(canvas, {tl, tr, gr, bottom, gl}, facets, c2);
  PaintFlat(canvas, [&](Vec2 p) { return sdf::Ring(sdf::Polygon(p, std::vector<Vec2>{tl, tr, gr, bottom, gl}), 0.006f); }, Hex(0x5E0822));
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {-0.12f, 0.18f}, 0.08f); }, Hex(0xFFFFFF), 0.95f);
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {0.3f, 0.3f}, 0.06f); }, Hex(0xFFC93C));
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {-0.31f, -0.26f}, 0.05f); }, Hex(0xFFC93C));
  return canvas.Finish();
}

}  // namespace

Image PaintGemReplacementFace(int size) {
  Canvas canvas(size);
  PaintCeramic(canvas, Hex(0xFFF9E8), Hex(0xE8D29A), true);
  PaintGlow(canvas, {0.0f, 0.0f}, 0.32f, Hex(0xE9D8FF), 0.6f);
  // A round brilliant seen from above: an octagonal table inside a ring of facets.
  std::vector<Vec2> outer, table;
  for (int i = 0; i < 8; ++i) {
    // The half step puts the first corner 22.5 degrees from the top, so the octagon has flat
    // sides, not corners, at the top, bottom, left and right.
    const float a = kTau * (static_cast<float>(i) + 0.5f) / 8.0f;
    outer.push_back({0.3f * std::sin(a), 0.3f * std::cos(a)});
    table.push_back({0.16f * std::sin(a), 0.16f * std::cos(a)});
  }
  // Star facets along the table's edges and kite facets around the outer corners, each shaded
  // by how much it faces the light from the top left.
  const Rgba dark = Hex(0x55289E), bright = Hex(0xDCC6FF);
  // Shades a facet by the direction of its centroid from the middle of the stone. The light vector
  // has length 1, so facing lies between -1 and 1: with a lift of 0.1 the mix runs from 0.18 to
  // 1.02, clamped to 1. The 1e-4 floor avoids a division by zero for a centred polygon, and
  // corners must not be empty.
  auto shade = [&](const std::vector<Vec2>& corners, float lift) {
    Vec2 c;
    for (const Vec2& v : corners) c = c + v;
    c = c * (1.0f / static_cast<float>(corners.size()));
    const float facing = Dot(c * (1.0f / std::fmax(Length(c), 1e-4f)), Vec2{-0.6f, 0.8f});
    return Mix(dark, bright, std::clamp(0.5f + 0.42f * facing + lift, 0.0f, 1.0f));
  };
  std::vector<Facet> facets;
  for (size_t i = 0; i < 8; ++i) {
    const size_t j = (i + 1) % 8;
    // Adding 7 steps back by one without going below zero in an unsigned index: for i = 0 it gives
    // 7.
    const size_t h = (i + 7) % 8;
    const Vec2 next = (outer[i] + outer[j]) * 0.5f;
    const Vec2 previous = (outer[h] + outer[i]) * 0.5f;
    // The star triangle reaches from a table edge to the middle of the outer edge, and the kite
    // fills the space around an outer corner. They share the side from table[i] to next, so the
    // eight pairs close the ring around the table.
    const std::vector<Vec2> star = {table[i], next, table[j]};
    const std::vector<Vec2> kite = {previous, outer[i], next, table[i]};
    facets.push_back({kite, shade(kite, -0.08f)});
    facets.push_back({star, shade(star, 0.1f)});
  }
  facets.push_back({table, Hex(0xC9A9FA)});
  PaintStone(canvas, outer, facets, Hex(0x7A4BC8));
  PaintFlat(canvas, [&](Vec2 p) { return sdf::Ring(sdf::Polygon(p, table), 0.005f); }, Hex(0xF3EAFF), 0.8f);
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {-0.1f, 0.12f}, 0.085f); }, Hex(0xFFFFFF), 0.95f);
  PaintFlat(canvas, [](Vec2 p) { return Sparkle(p, {0.28f, -0.29f}, 0.055f); }, Hex(0xF2B705));
  return canvas.Finish();
}

Image BuildSpecialTilesTexture() {
  // The position in this list is the column in the atlas, so reordering it changes which picture a
  // tile's texture coordinates find. The pictures have to be kCellSize square to fill their cells.
  const std::array<Image, kAtlasColumns> pictures = {
      PaintBody(kCellSize),
      PaintTimeFace(),
      PaintTintedBody(Hex(0xE4F0F6), Hex(0xC3D8E4), 0x71E),
      PaintWildFace().Flipped(),
      PaintTintedBody(Hex(0xF1EBF8), Hex(0xD6C9E8), 0x3117D),
      PaintGemFace(),
      PaintTintedBody(Hex(0xF8E8DC), Hex(0xE6C6AE), 0x6E3),
      PaintGemReplacementFace(kCellSize),
  };
  Image texture(kAtlasColumns * kCellSize, kAtlasRows * kCellSize);
  for (int row = 0; row < kAtlasRows; ++row) {
    for (int column = 0; column < kAtlasColumns; ++column) {
      texture.Blit(pictures[static_cast<size_t>(column)], column * kCellSize, row * kCellSize);
    }
  }
  return texture;
}

}  // namespace contentbuilder
