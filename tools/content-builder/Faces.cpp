#include "Faces.h"

#include <cmath>

#include "Painter.h"
#include "Palette.h"
#include "Rng.h"

namespace contentbuilder {
namespace {

float Bolt(Vec2 p) {
  static constexpr Vec2 kVertices[] = {{0.02f, 0.34f}, {-0.22f, -0.03f}, {-0.03f, -0.03f}, {-0.10f, -0.34f},
                                       {0.22f, 0.07f}, {0.03f, 0.07f},   {0.14f, 0.34f}};
  // Taking 0.02 off the distance moves the outline outwards by that amount and rounds the outer
  // corners.
  return sdf::Polygon(p, kVertices) - 0.02f;
}

float Hourglass(Vec2 p) {
  static constexpr Vec2 kVertices[] = {{-0.23f, 0.28f}, {0.23f, 0.28f}, {0.045f, 0.0f}, {0.23f, -0.28f}, {-0.23f, -0.28f}, {-0.045f, 0.0f}};
  return sdf::Polygon(p, kVertices) - 0.03f;
}

float Clover(Vec2 p) {
  const float leaves = sdf::Union(sdf::Union(sdf::Circle(p - Vec2{0.0f, 0.13f}, 0.125f), sdf::Circle(p - Vec2{-0.13f, -0.04f}, 0.125f)),
                                  sdf::Circle(p - Vec2{0.13f, -0.04f}, 0.125f));
  // The three leaf circles leave a small gap where they meet; this disc closes it before the stem
  // is blended in.
  const float middle = sdf::Circle(p - Vec2{0.0f, 0.02f}, 0.09f);
  const float stem = sdf::Segment(p, {0.0f, -0.05f}, {0.05f, -0.31f}) - 0.035f;
  return sdf::SmoothUnion(sdf::SmoothUnion(leaves, middle, 0.03f), stem, 0.03f);
}

float Leaf(Vec2 p) {
  // The blade is turned by an eighth of a circle to lie on the diagonal. The stem uses the
  // unturned p, so its end points are given directly on that diagonal, as are those of the vein in
  // PaintDetail.
  const Vec2 q = Rotate(p - Vec2{0.02f, 0.02f}, 0.7854f);
  const float blade = sdf::Vesica(q, 0.33f, 0.17f);
  const float stem = sdf::Segment(p, {-0.15f, -0.15f}, {-0.28f, -0.28f}) - 0.028f;
  return sdf::SmoothUnion(blade, stem, 0.02f);
}

// The symbol's outline shape, at its natural size.
float SymbolShape(int symbol, Vec2 p) {
  switch (symbol) {
    case 0: return sdf::Union(sdf::Ring(sdf::Circle(p, 0.215f), 0.075f), sdf::Circle(p, 0.06f));  // a ring round a dot
    // An hourglass rather than a square: turned on a slanted top face a square reads as the
    // diamond, and a round shape as the ring.
    case 1: return Hourglass(p);
    case 2: return sdf::RegularPolygon(p - Vec2{0.0f, -0.05f}, 3, 0.31f) - 0.03f;
    case 3: return sdf::Star(p - Vec2{0.0f, -0.015f}, 5, 0.33f, 0.46f) - 0.012f;
    case 4: return sdf::Heart(p - Vec2{0.0f, -0.02f}, 0.5f);
    case 5: return sdf::Rhombus(p, {0.22f, 0.32f}) - 0.018f;
    case 6: return sdf::Moon(Rotate(p, -0.35f), 0.29f, {0.14f, 0.07f}, 0.235f);
    case 7: return sdf::UnevenCapsule(p, {0.0f, -0.11f}, 0.19f, {0.0f, 0.24f}, 0.015f) - 0.01f;
    case 8: return Leaf(p);
    case 9: return Bolt(p);
    case 10: return sdf::Cross(p, 0.29f, 0.095f, 0.035f);
    default: return Clover(p);
  }
}

// Symbols are drawn a little smaller than their shapes so that the ornaments have room.
constexpr float kSymbolScale = 0.9f;

// Dividing the position shrinks the shape, and multiplying the result brings the distance back to
// canvas units, so edge and outline widths are not scaled along. The dot of symbol 0, radius 0.06,
// is drawn with radius 0.054.
float Symbol(int symbol, Vec2 p) { return SymbolShape(symbol, p * (1.0f / kSymbolScale)) * kSymbolScale; }

Field Scaled(Field shape) {
  // The field is captured by value because the returned function outlives the argument.
  return [shape](Vec2 p) { return shape(p * (1.0f / kSymbolScale)) * kSymbolScale; };
}

// The symbol's inner mark, in a pale tint of the suit: a second cue besides the outline, so two
// faces of one suit never differ in shape alone. The ring keeps its hole and the bolt and the moon
// are too narrow for one; they are told by their outline.
void PaintMark(Canvas& canvas, int symbol, const Suit& suit) {
  const Rgba pale = Mix(suit.base, Hex(0xFFFFFF), 0.72f);
  const auto dot = [](Vec2 at, float radius) { return Scaled([at, radius](Vec2 p) { return sdf::Circle(p - at, radius); }); };
  switch (symbol) {
    case 1:  // sand in the hourglass's upper half
      PaintFlat(canvas, dot({0.0f, 0.15f}, 0.06f), pale, 0.95f);
      break;
    case 2:  // a dot in the triangle
      PaintFlat(canvas, dot({0.0f, -0.035f}, 0.065f), pale, 0.95f);
      break;
    case 3:  // a ring in the star's heart
      PaintFlat(canvas, Scaled([](Vec2 p) { return sdf::Ring(sdf::Circle(p - Vec2{0.0f, -0.01f}, 0.06f), 0.022f); }), pale, 0.95f);
      break;
    case 4:  // a glint on the heart's left lobe
      PaintFlat(canvas, dot({-0.11f, 0.07f}, 0.055f), pale, 0.95f);
      break;
    case 5:  // the facets of a diamond
      PaintFlat(canvas, Scaled([](Vec2 p) {
                  return std::fmin(sdf::Segment(p, {0.0f, 0.25f}, {0.0f, -0.25f}), sdf::Segment(p, {-0.17f, 0.0f}, {0.17f, 0.0f})) - 0.022f;
                }),
                pale, 0.9f);
      break;
    case 7:  // a highlight on the drop
      PaintFlat(canvas, Scaled([](Vec2 p) { return sdf::Segment(p, {-0.09f, -0.06f}, {-0.06f, 0.07f}) - 0.035f; }), pale, 0.95f);
      break;
    case 8:  // the leaf's vein
      PaintFlat(canvas, Scaled([](Vec2 p) { return sdf::Segment(p, {-0.13f, -0.13f}, {0.14f, 0.14f}) - 0.022f; }), pale, 0.9f);
      break;
    case 10:  // a square in the cross's middle
      PaintFlat(canvas, Scaled([](Vec2 p) { return sdf::RoundBox(p, {0.055f, 0.055f}, 0.012f); }), pale, 0.95f);
      break;
    case 11:  // a dot where the leaves meet
      PaintFlat(canvas, dot({0.0f, 0.03f}, 0.055f), pale, 0.95f);
      break;
    default: break;
  }
}

// The suit's ornament, drawn on the ground around the symbol.
void PaintOrnament(Canvas& canvas, int suit, const Suit& colors) {
  const Rgba soft = Mix(colors.base, kIvory, 0.25f);
  switch (suit) {
    case 1:  // a ring
      PaintFlat(canvas, [](Vec2 p) { return sdf::Ring(sdf::Circle(p, 0.385f), 0.034f); }, soft);
      break;
    case 2:  // a pale medallion and corner diamonds
      PaintFlat(canvas, [](Vec2 p) { return sdf::Circle(p, 0.36f); }, Mix(colors.base, kIvory, 0.88f));
      PaintFlat(canvas,
                [](Vec2 p) {
                  const Vec2 q{std::fabs(p.x) - 0.36f, std::fabs(p.y) - 0.36f};
                  return sdf::Rhombus(q, {0.065f, 0.065f}) - 0.01f;
                },
                soft);
      break;
    case 3:  // a frame with small bars at the middle of each side
      PaintFlat(canvas,
                [](Vec2 p) {
                  const Vec2 q{std::fabs(p.x), std::fabs(p.y)};
                  const float frame = sdf::Ring(sdf::RoundBox(p, {0.38f, 0.38f}, 0.06f), 0.028f);
                  const float vertical = sdf::RoundBox(q - Vec2{0.0f, 0.385f}, {0.05f, 0.03f}, 0.02f);
                  const float horizontal = sdf::RoundBox(q - Vec2{0.385f, 0.0f}, {0.03f, 0.05f}, 0.02f);
                  return std::fmin(frame, std::fmin(vertical, horizontal));
                },
                soft);
      break;
    default: break;
  }
}

}  // namespace

Image PaintFace(int faceId, int size) {
  const int suitIndex = (faceId / kSymbolCount) % kSuitCount;
  const int symbol = faceId % kSymbolCount;
  const Suit& suit = Suits()[static_cast<size_t>(suitIndex)];
  Canvas canvas(size);
  PaintCeramic(canvas, kIvoryLight, kIvoryShade, true);
  PaintOrnament(canvas, suitIndex, suit);
  SymbolStyle style;
  style.fill = Gradient(suit.light, suit.base, Mix(suit.base, suit.dark, 0.45f), 0.3f, -0.3f);
  style.outline = suit.dark;
  PaintSymbol(canvas, [symbol](Vec2 p) { return Symbol(symbol, p); }, style);
  PaintMark(canvas, symbol, suit);
  return canvas.Finish();
}

Image PaintBody(int size) {
  Canvas canvas(size);
  PaintCeramic(canvas, kIvory, Mix(kIvory, kIvoryShade, 0.6f), false);
  // A faint glaze speckle so the body does not look like flat plastic.
  Rng rng(0xB0D1);
  canvas.ForEach([&](Vec2, Rgba& c) {
    // One random value serves all three channels, so the speckle varies brightness more than hue;
    // blue gets slightly less. The fixed seed keeps the pattern the same from build to build.
    const float n = static_cast<float>(rng.Uniform() - 0.5) * 0.018f;
    c = {c.r + n, c.g + n, c.b + n * 0.8f, 1.0f};
  });
  return canvas.Finish();
}

}  // namespace contentbuilder
