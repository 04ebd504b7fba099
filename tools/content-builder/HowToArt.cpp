/*
 * Draws the illustrations of the how-to-play pages entirely from shapes and the painted tile
 * faces. Each picture function creates a HowToCanvas, fills the whole background, adds tiles,
 * clocks, meters and other props from back to front, and returns the result of Finish with rounded
 * corners. Positions are final pixels with y downwards, while the canvas holds twice that
 * resolution for smooth edges. Distance fields that have an up and a down go through HowToLocal,
 * and gradients through HowToGradient, to turn y round. Painting is limited to the box given with
 * a shape, so that box has to hold the outline, the shadow and the blur.
 */
#include "HowToArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Atlas.h"
#include "Faces.h"
#include "Painter.h"
#include "Palette.h"
#include "Shapes.h"
#include "SpecialTiles.h"

namespace contentbuilder {
namespace {

constexpr float kHowToPi = 3.14159265f;
constexpr Rgba kHowToShadow = Hex(0x3A2A1A);
constexpr Rgba kHowToLine = Hex(0x8E7658);
constexpr Rgba kHowToInk = Hex(0x4A3A2A);
constexpr Rgba kHowToGold = Hex(0xF5A623);
constexpr Rgba kHowToGlow = Hex(0xFFC93D);
constexpr Rgba kHowToSapphire = Hex(0x2C5AA0);
constexpr Rgba kHowToRed = Hex(0xD9443A);
constexpr Rgba kHowToWhite = Hex(0xFFFFFF);

// A rectangle in final pixels (x right, y down).
struct HowToBox {
  float x0, y0, x1, y1;
};
// Here r is half the side of the square, not a padding. Callers pass more than the shape's own
// radius to leave room for shadows and rims.
HowToBox HowToAround(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
HowToBox HowToAround(Vec2 c, Vec2 half) { return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}; }
// From picture coordinates (y down) to a shape's own (centred on c, y up).
Vec2 HowToLocal(Vec2 p, Vec2 c) { return {p.x - c.x, c.y - p.y}; }

// Drawing at twice the final size, in final-pixel coordinates, shrunk at the end.
class HowToCanvas {
 public:
  // The image has four times the final pixel count; width_ and height_ stay in final pixels, the
  // units of every box and position.
  HowToCanvas(int width, int height, Rgba fill) : image_(width * 2, height * 2, fill), width_(width), height_(height) {}

  // Calls paint for the stored pixels in the box and lets it change them in place. The box is
  // rounded outwards and cut to the image, so shapes may hang over an edge and a box fully outside
  // paints nothing.
  void Paint(HowToBox box, const std::function<void(Vec2, Rgba&)>& paint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 * 2.0f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0 * 2.0f)));
    const int x1 = std::min(image_.Width(), static_cast<int>(std::ceil(box.x1 * 2.0f)));
    const int y1 = std::min(image_.Height(), static_cast<int>(std::ceil(box.y1 * 2.0f)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The callback receives pixel centres in final units: stored column 0 becomes 0.25, column
        // 1 becomes 0.75.
        paint(Vec2{(static_cast<float>(x) + 0.5f) * 0.5f, (static_cast<float>(y) + 0.5f) * 0.5f}, image_.At(x, y));
      }
    }
  }
  void PaintAll(const std::function<void(Vec2, Rgba&)>& paint) {
    Paint({0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}, paint);
  }
  // An anti-aliased shape.
  void Fill(HowToBox box, const Field& shape, const Shader& color, float opacity = 1.0f) {
    Paint(box, [&](Vec2 p, Rgba& c) {
      // The 0.5 is the size of a stored pixel in final units, so the edge is softened over the
      // finer grid rather than over a whole final pixel.
      const float coverage = Coverage(shape(p), 0.5f) * opacity;
      // Skipping empty pixels also saves calling the colour function there.
      if (coverage > 0.0f) c = Over(c, color(p), coverage);
    });
  }
  void Fill(HowToBox box, const Field& shape, Rgba color, float opacity = 1.0f) { Fill(box, shape, Solid(color), opacity); }
  // A blurred shape: shadows and glows.
  void Soft(HowToBox box, const Field& shape, Rgba color, float blur, float opacity) {
    Paint(box, [&](Vec2 p, Rgba& c) {
      // The fade is centred on the outline: full opacity at blur inside, half on the edge, nothing
      // from blur outside. The box therefore has to reach at least blur beyond the shape, or the
      // shadow ends in a straight cut.
      const float coverage = opacity * (1.0f - SmoothStep(-blur, blur, shape(p)));
      if (coverage > 0.0f) c = Over(c, color, coverage);
    });
  }
  // A picture stretched over a box, bilinear, inside a mask shape.
  void Picture(const Image& source, HowToBox box, const Field& mask) {
    const float sx = static_cast<float>(source.Width()) / (box.x1 - box.x0);
    const float sy = static_cast<float>(source.Height()) / (box.y1 - box.y0);
    Paint(box, [&](Vec2 p, Rgba& c) {
      const float coverage = Coverage(mask(p), 0.5f);
      if (coverage <= 0.0f) return;
      // Half a pixel is subtracted because source colours sit at pixel centres; clamping repeats
      // the border pixels instead of reading outside the picture.
      const float u = std::clamp((p.x - box.x0) * sx - 0.5f, 0.0f, static_cast<float>(source.Width() - 1));
      const float v = std::clamp((p.y - box.y0) * sy - 0.5f, 0.0f, static_cast<float>(source.Height() - 1));
      // Stopping at Width() - 2 keeps iu + 1 inside. At the right border u is Width() - 1, so fu
      // becomes 1 and the last column is still reached. The source must be at least two pixels
      // wide and high.
      const int iu = std::min(static_cast<int>(u), source.Width() - 2);
      const int iv = std::min(static_cast<int>(v), source.Height() - 2);
      const float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
      const Rgba top = Mix(source.At(iu, iv), source.At(iu + 1, iv), fu);
      const Rgba bottom = Mix(source.At(iu, iv + 1), source.At(iu + 1, iv + 1), fu);
      Rgba sample = Mix(top, bottom, fv);
      // The alpha moves into the coverage and the colour itself becomes opaque: a half-clear
      // source pixel in the middle of the mask is blended at 0.5.
      const float a = sample.a;
      sample.a = 1.0f;
      c = Over(c, sample, coverage * a);
    });
  }
  // The finished picture, with rounded corners.
  Image Finish(float radius) const {
    Image out = image_.Downsampled(2);
    const Vec2 half{static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f};
    for (int y = 0; y < out.Height(); ++y) {
      for (int x = 0; x < out.Width(); ++x) {
        const Vec2 p{static_cast<float>(x) + 0.5f - half.x, static_cast<float>(y) + 0.5f - half.y};
        // Alpha is overwritten, not multiplied, so inside the corners the picture becomes opaque
        // whatever was painted. Coverage uses 1.0 here because this image is already at final
        // size.
        out.At(x, y).a = Coverage(sdf::RoundBox(p, half, radius), 1.0f);
      }
    }
    return out;
  }

 private:
  Image image_;
  int width_;
  int height_;
};

// Painter's gradient, for this canvas's downward y: top and bottom are given as -y.
Shader HowToGradient(Rgba light, Rgba base, Rgba dark, float top, float bottom) {
  // For a disc at c.y = 170 with r = 92, top is -78 and bottom -262, which are the pixel rows 78
  // and 262. Top must stay the larger number, as in Painter's upward system.
  const Shader upward = Gradient(light, base, dark, top, bottom);
  return [upward](Vec2 p) { return upward(Vec2{p.x, -p.y}); };
}

// A soft vertical gradient with a light pool at `light`.
void HowToBackground(HowToCanvas& art, Rgba top, Rgba bottom, Vec2 light, Rgba lightColor) {
  art.PaintAll([&](Vec2 p, Rgba& c) {
    // This replaces each pixel, so the background has to come before anything else. The gradient
    // is measured against kHowToHeight, not against the canvas passed in.
    c = Mix(top, bottom, std::clamp(p.y / static_cast<float>(kHowToHeight), 0.0f, 1.0f));
    // The pool fades to nothing 420 pixels from its centre, where it reaches its strongest mix of
    // 0.55.
    const float glow = 1.0f - SmoothStep(0.0f, 420.0f, Length(p - light));
    c = Over(c, lightColor, glow * 0.55f);
  });
}

// Copies one cell from the top row of a texture whose cells lie side by side. The column is not
// checked, so the texture must be at least (column + 1) * kCellSize wide.
Image HowToCell(const Image& texture, int column, bool flip) {
  Image cell(kCellSize, kCellSize);
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) cell.At(x, y) = texture.At(column * kCellSize + x, y);
  }
  return flip ? cell.Flipped() : cell;
}

// Callers fill this by position, as in {true, false, 0.0f}, so a new field belongs at the end.
struct HowToTileLook {
  bool glow = false;
  bool blocked = false;
  float dim = 0.0f;  // a darker tile further back
};

// A tile seen from the front: its face on a thicker ceramic slab, shadow below.
void HowToTile(HowToCanvas& art, Vec2 c, float s, const Image& face, HowToTileLook look = {}) {
  // Corner, thickness, glow and shadow all follow from s, so a tile keeps its proportions: s = 116
  // gives a radius of about 18.6 and a slab 15 pixels deep.
  const float r = s * 0.16f;
  const float depth = s * 0.13f;
  const Vec2 half{s * 0.5f, s * 0.5f};
  // The box reaches s from its centre, twice the tile's half side, which leaves room for glow and
  // shadow. It is shifted by half the depth because the slab hangs below the face.
  const HowToBox box = HowToAround(c + Vec2{0.0f, depth * 0.5f}, s);
  // Returns the tile outline centred at a given point. Shadow, slab, face mask and darkening share
  // it, so their corners match. The shape is symmetric and needs no turning of y.
  auto body = [=](Vec2 at) { return [=](Vec2 p) { return sdf::RoundBox(p - at, half, r); }; };
  if (look.glow) {
    // The glow is painted before shadow and slab so that it shows only around the tile.
    art.Soft(box, [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, depth * 0.5f}, half, r) - s * 0.05f; }, kHowToGlow, s * 0.14f, 0.9f);
  }
  art.Soft(box, body(c + Vec2{s * 0.04f, depth + s * 0.07f}), kHowToShadow, s * 0.07f, 0.32f);
  const Vec2 slab = c + Vec2{0.0f, depth};
  art.Fill(box, body(slab), HowToGradient(Hex(0xD9C9AC), Hex(0xCDBA98), Hex(0xB9A27C), -slab.y + s * 0.5f, -slab.y - s * 0.5f));
  art.Fill(box, [=](Vec2 p) { return sdf::Ring(sdf::RoundBox(p - slab, half, r), 0.8f); }, kHowToLine);
  // The face covers the upper part of the slab, and the strip of depth left below it reads as the
  // tile's thickness.
  art.Picture(face, HowToAround(c, half), body(c));
  art.Fill(box, [=](Vec2 p) { return sdf::Ring(sdf::RoundBox(p - c, half, r), 0.8f); }, kHowToLine);
  if (look.dim > 0.0f) art.Fill(box, body(c), kHowToShadow, look.dim);
  if (look.glow) {
    art.Fill(box, [=](Vec2 p) { return sdf::Ring(sdf::RoundBox(p - c, half + Vec2{2.0f, 2.0f}, r + 2.0f), 2.2f); }, kHowToGold);
  }
  if (look.blocked) {
    // The veil lies over the finished face and under the badge, which keeps its full colours.
    art.Fill(box, body(c), Hex(0x2E2418), 0.36f);
    // Negative y is up, so the badge sits at the top right corner. It reaches 0.36 + 0.2 = 0.56 of
    // s from the centre, past the tile's edge at 0.5, and so gets a box of its own.
    const Vec2 badge = c + Vec2{s * 0.36f, -s * 0.36f};
    const float br = s * 0.2f;
    const HowToBox bb = HowToAround(badge, br + 6.0f);
    art.Soft(bb, [=](Vec2 p) { return sdf::Circle(p - badge - Vec2{0.0f, 2.0f}, br); }, kHowToShadow, 3.0f, 0.35f);
    art.Fill(bb, [=](Vec2 p) { return sdf::Circle(p - badge, br + 2.0f); }, kHowToWhite);
    art.Fill(bb, [=](Vec2 p) { return sdf::Circle(p - badge, br); }, HowToGradient(Hex(0xF06A5C), kHowToRed, Hex(0xB02E25), -badge.y + br, -badge.y - br));
    // A plus turned by 45 degrees becomes the blocking cross.
    art.Fill(bb, [=](Vec2 p) { return sdf::Cross(Rotate(HowToLocal(p, badge), kHowToPi / 4.0f), br * 0.62f, br * 0.16f, br * 0.08f); }, kHowToWhite);
  }
}

// Rows of tiles stacked into a small pyramid, front view; `faces` in drawing order.
void HowToStack(HowToCanvas& art, Vec2 base, float s, const std::vector<int>& faces, std::vector<int> rows) {
  // Runs across the rows, so faces are dealt from the bottom row up and start again when the list
  // ends. With rows {4, 3, 2} the top row takes the eighth and ninth faces.
  size_t next = 0;
  for (size_t layer = 0; layer < rows.size(); ++layer) {
    const int count = rows[layer];
    // A row rises by 0.62 of s, less than a tile's height, so it overlaps the row below. Drawing
    // from the bottom up puts the upper tiles in front.
    const float y = base.y - static_cast<float>(layer) * s * 0.62f;
    for (int i = 0; i < count; ++i) {
      // Subtracting half of count - 1 centres the row: four tiles sit at -1.5, -0.5, 0.5 and 1.5
      // steps from base.x. The factor 1.04 leaves a narrow gap between neighbours.
      const float x = base.x + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * s * 1.04f;
      const int face = faces.empty() ? 0 : faces[next++ % faces.size()];
      // Rows below the top one are darkened slightly. The face is painted at about the size it is
      // shown, so Picture hardly has to scale it.
      HowToTile(art, {x, y}, s, PaintFace(face, static_cast<int>(s)), {false, false, layer + 1 < rows.size() ? 0.08f : 0.0f});
    }
  }
}

// A clock: ivory dial in a sapphire ring, hands at `minutes` on the dial.
void HowToClock(HowToCanvas& art, Vec2 c, float r, float handTurn) {
  const HowToBox box = HowToAround(c, r * 1.4f);
  art.Soft(box, [=](Vec2 p) { return sdf::Circle(p - c - Vec2{3.0f, 8.0f}, r); }, kHowToShadow, 8.0f, 0.35f);
  // The knob spans 0.96 r to 1.2 r above the centre. It is drawn before the ring, which hides its
  // lower end.
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(HowToLocal(p, c) - Vec2{0.0f, r * 1.08f}, {r * 0.16f, r * 0.12f}, r * 0.05f); }, kHowToSapphire);
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, r); }, HowToGradient(Hex(0x4F7FC8), kHowToSapphire, Hex(0x1D3F78), -c.y + r, -c.y - r));
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, r * 0.82f); }, HowToGradient(kIvoryLight, kIvory, kIvoryShade, -c.y + r, -c.y - r));
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kHowToPi / 6.0f;
    // Sine for x and cosine for y make angle 0 point to twelve and grow clockwise, in coordinates
    // with y up.
    const Vec2 dir{std::sin(a), std::cos(a)};
    // The quarter marks begin further in, at 0.6 r instead of 0.68 r; both kinds end at 0.74 r,
    // inside the ivory dial of 0.82 r.
    const float inner = i % 3 == 0 ? 0.6f : 0.68f;
    art.Fill(box, [=](Vec2 p) { return sdf::Segment(HowToLocal(p, c), dir * (r * inner), dir * (r * 0.74f)) - r * 0.025f; }, kHowToInk);
  }
  // handTurn is in radians clockwise from twelve: 2.1 is about 120 degrees, or twenty minutes
  // past.
  const Vec2 minute{std::sin(handTurn), std::cos(handTurn)};
  // The hour hand follows a loose formula chosen for looks, not the real ratio of 1 to 12, so the
  // dial does not show an exact time.
  const Vec2 hour{std::sin(handTurn * 0.3f + 1.2f), std::cos(handTurn * 0.3f + 1.2f)};
  art.Fill(box, [=](Vec2 p) { return sdf::Segment(HowToLocal(p, c), {}, hour * (r * 0.4f)) - r * 0.05f; }, kHowToInk);
  art.Fill(box, [=](Vec2 p) { return sdf::Segment(HowToLocal(p, c), {}, minute * (r * 0.6f)) - r * 0.035f; }, kHowToInk);
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, r * 0.07f); }, kHowToRed);
}

// A round badge with a plus: time gained.
void HowToPlusBadge(HowToCanvas& art, Vec2 c, float r) {
  // Rim and shadow have fixed pixel sizes while the box grows with r. The shadow needs r + 8, so a
  // radius below 16 would cut it off.
  const HowToBox box = HowToAround(c, r * 1.5f);
  art.Soft(box, [=](Vec2 p) { return sdf::Circle(p - c - Vec2{0.0f, 4.0f}, r); }, kHowToShadow, 4.0f, 0.35f);
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, r + 3.0f); }, kHowToWhite);
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, r); }, HowToGradient(Hex(0x6FD08C), Hex(0x2FA55A), Hex(0x1E7A40), -c.y + r, -c.y - r));
  art.Fill(box, [=](Vec2 p) { return sdf::Cross(HowToLocal(p, c), r * 0.6f, r * 0.15f, r * 0.06f); }, kHowToWhite);
}

// A five-pointed star, gold when earned.
void HowToStar(HowToCanvas& art, Vec2 c, float r, bool earned) {
  // At the smallest radius used here, 20, the box reaches 28 pixels, which just holds the star,
  // the shadow's shift of 4 and its blur of 4.
  const HowToBox box = HowToAround(c, r * 1.4f);
  auto star = [=](Vec2 at, float grow) { return [=](Vec2 p) { return sdf::Star(HowToLocal(p, at), 5, r, 0.48f) - grow; }; };
  art.Soft(box, star(c + Vec2{0.0f, 4.0f}, 0.0f), kHowToShadow, 4.0f, 0.3f);
  // The star grown by 2 pixels is painted whole in a dark tone; the body painted over it leaves a
  // rim.
  art.Fill(box, star(c, 2.0f), earned ? Hex(0x9A5B00) : Hex(0x8E8272));
  if (earned) {
    art.Fill(box, star(c, 0.0f), HowToGradient(Hex(0xFFE58A), Hex(0xFFC93D), Hex(0xE38B12), -c.y + r, -c.y - r));
    art.Fill(box, [=](Vec2 p) { return sdf::Circle(HowToLocal(p, c) - Vec2{-r * 0.2f, r * 0.25f}, r * 0.14f); }, kHowToWhite, 0.55f);
  } else {
    art.Fill(box, star(c, 0.0f), HowToGradient(Hex(0xE3DACB), Hex(0xCFC3AE), Hex(0xB5A88F), -c.y + r, -c.y - r));
  }
}

// A thick arc from angle a0 to a1 (radians, counter-clockwise, y up) of an ellipse, ending in an
// arrow head at a1.
void HowToArcArrow(HowToCanvas& art, Vec2 c, float rx, float ry, float a0, float a1, float width, Rgba color) {
  // Stretching y by k turns the ellipse into a circle of radius rx, where angle and distance are
  // simple to test. In the picture, vertical sizes shrink by the same factor, so the arc looks
  // foreshortened: with rx 320 and ry 124, a half-width of 10 is about 3.9 pixels at the lowest
  // point.
  const float k = rx / ry;
  auto local = [=](Vec2 p) { const Vec2 q = HowToLocal(p, c); return Vec2{q.x, q.y * k}; };
  // The order of a0 and a1 sets the direction of the arrow, while the range test below needs them
  // sorted.
  const float lo = std::min(a0, a1), hi = std::max(a0, a1);
  // The end points use rx for both axes because they live in the stretched space, like the arrow
  // head.
  const Vec2 e0{rx * std::cos(a0), rx * std::sin(a0)};
  const Vec2 e1{rx * std::cos(a1), rx * std::sin(a1)};
  const float turn = a1 > a0 ? 1.0f : -1.0f;
  // This is the direction of travel at a1; turn reverses it for a clockwise arc, so the head
  // points onwards.
  const Vec2 tangent = Vec2{-std::sin(a1), std::cos(a1)} * turn;
  const Vec2 normal{std::cos(a1), std::sin(a1)};
  const float head = width * 2.4f;
  // With width 10, head is 24: the tip lies 26.4 ahead of the arc's end and the base is 48 wide,
  // against a band of 20.
  const std::array<Vec2, 3> tri = {e1 + tangent * (head * 1.1f), e1 + normal * head, e1 - normal * head};
  auto shape = [=](Vec2 p) {
    const Vec2 q = local(p);
    // atan2 returns -pi to pi, and whole turns are added until the angle reaches lo. That suits
    // arcs such as 1.12 pi to 1.88 pi, but it only moves upwards, so the smaller angle must not
    // lie below -pi.
    float a = std::atan2(q.y, q.x);
    while (a < lo) a += 2.0f * kHowToPi;
    // Inside the range the distance is measured to the circle, outside it to the nearer end point,
    // which gives the band round ends.
    float band = a <= hi ? std::fabs(Length(q) - rx) - width : std::min(Length(q - e0), Length(q - e1)) - width;
    return sdf::Union(band, sdf::Polygon(q, tri));
  };
  const HowToBox box{c.x - rx - head * 2.0f, c.y - ry - head * 2.0f, c.x + rx + head * 2.0f, c.y + ry + head * 2.0f};
  art.Soft(box, [=](Vec2 p) { return shape(p - Vec2{0.0f, 5.0f}); }, kHowToShadow, 5.0f, 0.3f);
  art.Fill(box, [=](Vec2 p) { return shape(p) - 2.5f; }, kHowToWhite);
  art.Fill(box, shape, color);
}

// A keyboard key with an arrow on it.
void HowToKey(HowToCanvas& art, Vec2 c, float s, bool right) {
  const Vec2 half{s * 0.5f, s * 0.5f};
  const HowToBox box = HowToAround(c, s);
  art.Soft(box, [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, 9.0f}, half, s * 0.18f); }, kHowToShadow, 5.0f, 0.35f);
  // The same outline 6 pixels lower, in a darker tone, becomes the side of the key once the cap is
  // painted over it.
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, 6.0f}, half, s * 0.18f); }, Hex(0xB9A27C));
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half, s * 0.18f); }, HowToGradient(kIvoryLight, kIvory, kIvoryShade, -c.y + s * 0.5f, -c.y - s * 0.5f));
  art.Fill(box, [=](Vec2 p) { return sdf::Ring(sdf::RoundBox(p - c, half, s * 0.18f), 0.9f); }, kHowToLine);
  const float d = right ? 1.0f : -1.0f;
  // d mirrors the triangle. The tip lies at 0.22 s and the base at 0.14 s on the other side, and
  // both arrows are otherwise alike.
  const std::array<Vec2, 3> tri = {Vec2{d * s * 0.22f, 0.0f}, Vec2{-d * s * 0.14f, s * 0.2f}, Vec2{-d * s * 0.14f, -s * 0.2f}};
  art.Fill(box, [=](Vec2 p) { return sdf::Polygon(HowToLocal(p, c), tri) - 2.0f; }, kHowToSapphire);
}

// A computer mouse with its wheel lit.
void HowToMouse(HowToCanvas& art, Vec2 c, float w, float h) {
  const Vec2 half{w * 0.5f, h * 0.5f};
  const HowToBox box = HowToAround(c, Vec2{w, h});
  art.Soft(box, [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, 8.0f}, half, w * 0.48f); }, kHowToShadow, 6.0f, 0.35f);
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half, w * 0.48f); }, HowToGradient(kIvoryLight, kIvory, kIvoryShade, -c.y + h * 0.5f, -c.y - h * 0.5f));
  art.Fill(box, [=](Vec2 p) { return sdf::Ring(sdf::RoundBox(p - c, half, w * 0.48f), 0.9f); }, kHowToLine);
  // The seam lies 0.12 h above the centre. The next line runs from it to the upper edge and parts
  // the two buttons, and the wheel is painted last so that it covers that line.
  art.Fill(box, [=](Vec2 p) { return sdf::Segment(HowToLocal(p, c), {-w * 0.5f, h * 0.12f}, {w * 0.5f, h * 0.12f}) - 0.8f; }, kHowToLine);
  art.Fill(box, [=](Vec2 p) { return sdf::Segment(HowToLocal(p, c), {0.0f, h * 0.12f}, {0.0f, h * 0.5f}) - 0.8f; }, kHowToLine);
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(HowToLocal(p, c) - Vec2{0.0f, h * 0.28f}, {w * 0.08f, h * 0.12f}, w * 0.08f); }, kHowToSapphire);
}

// A padlock.
void HowToLock(HowToCanvas& art, Vec2 c, float s) {
  const HowToBox box = HowToAround(c, s);
  art.Fill(box, [=](Vec2 p) {
    const Vec2 q = HowToLocal(p, c) - Vec2{0.0f, s * 0.12f};
    // Above q.y = 0 the shackle is a half ring of radius 0.24 s; below it continues as two
    // straight legs 0.2 s long. The body drawn next covers the leg ends, so the two parts look
    // joined.
    const float arc = q.y > 0.0f ? std::fabs(Length(q) - s * 0.24f) - s * 0.07f : std::fabs(std::fabs(q.x) - s * 0.24f) + std::max(-q.y - s * 0.2f, 0.0f) - s * 0.07f;
    return arc;
  }, Hex(0x6B5A45));
  // Adding to the local position moves the shape down, since y points up there.
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(HowToLocal(p, c) + Vec2{0.0f, s * 0.14f}, {s * 0.36f, s * 0.26f}, s * 0.08f); }, HowToGradient(Hex(0xFFD56B), Hex(0xE7A93A), Hex(0xB8791A), -c.y, -c.y - s * 0.4f));
  art.Fill(box, [=](Vec2 p) { return sdf::Circle(HowToLocal(p, c) + Vec2{0.0f, s * 0.12f}, s * 0.06f); }, Hex(0x5A3A00));
}

// A lightning bolt (the speed chain).
void HowToBolt(HowToCanvas& art, Vec2 c, float s) {
  // The outline is given for a height of 1, from -0.5 to 0.5, and then multiplied by s, so s is
  // the bolt's height in pixels.
  const std::array<Vec2, 6> bolt = {Vec2{0.12f, 0.5f}, Vec2{-0.28f, -0.04f}, Vec2{-0.02f, -0.04f},
                                    Vec2{-0.14f, -0.5f}, Vec2{0.3f, 0.08f}, Vec2{0.04f, 0.08f}};
  std::array<Vec2, 6> scaled{};
  for (size_t i = 0; i < bolt.size(); ++i) scaled[i] = bolt[i] * s;
  const HowToBox box = HowToAround(c, s);
  art.Soft(box, [=](Vec2 p) { return sdf::Polygon(HowToLocal(p, c + Vec2{0.0f, 5.0f}), scaled); }, kHowToShadow, 4.0f, 0.35f);
  art.Fill(box, [=](Vec2 p) { return sdf::Polygon(HowToLocal(p, c), scaled) - 2.5f; }, Hex(0x9A5B00));
  art.Fill(box, [=](Vec2 p) { return sdf::Polygon(HowToLocal(p, c), scaled); }, HowToGradient(Hex(0xFFF0A0), Hex(0xFFC93D), Hex(0xF08A12), -c.y + s * 0.5f, -c.y - s * 0.5f));
}

// A meter: a sunken track with a fill of `amount` (0..1).
void HowToMeter(HowToCanvas& art, Vec2 c, Vec2 half, float amount, Rgba light, Rgba dark) {
  const HowToBox box = HowToAround(c, half + Vec2{12.0f, 12.0f});
  const float r = half.y;
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half + Vec2{3.0f, 3.0f}, r + 3.0f); }, kHowToWhite);
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half, r); }, HowToGradient(Hex(0x9C8A70), Hex(0xBBAA8E), Hex(0xD8CAB0), -c.y + half.y, -c.y - half.y));
  // This is half the width of the fill, as RoundBox takes half sizes. With half.x = 250 and amount
  // 0.7 it is 172.2.
  const float fillWidth = (half.x - 4.0f) * amount;
  // The centre moves with the amount while the left end stays 4 pixels inside the track. For the
  // track centred at 430, the fill runs from 184 to 528.4; at amount 1 it would end at 676, again
  // 4 pixels inside.
  const Vec2 fc{c.x - half.x + 4.0f + fillWidth, c.y};
  // At zero the fill is skipped, because a box of no width with rounded ends could still leave a
  // mark.
  if (amount > 0.0f) {
    art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - fc, {fillWidth, half.y - 4.0f}, r - 4.0f); }, HowToGradient(Mix(light, kHowToWhite, 0.35f), light, dark, -c.y + half.y, -c.y - half.y));
  }
}

// A rounded card of a season or a pack.
void HowToCard(HowToCanvas& art, Vec2 c, Vec2 half, Rgba top, Rgba bottom) {
  // The lower margin of 18 holds the shadow's shift of 7 plus its blur of 7; the white rim needs
  // 3.
  const HowToBox box = HowToAround(c, half + Vec2{14.0f, 18.0f});
  art.Soft(box, [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, 7.0f}, half, 18.0f); }, kHowToShadow, 7.0f, 0.32f);
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half + Vec2{3.0f, 3.0f}, 21.0f); }, kHowToWhite);
  art.Fill(box, [=](Vec2 p) { return sdf::RoundBox(p - c, half, 18.0f); }, HowToGradient(top, Mix(top, bottom, 0.5f), bottom, -c.y + half.y, -c.y - half.y));
}

// Chevrons pointing right: more puzzles follow.
void HowToChevrons(HowToCanvas& art, Vec2 c, float s) {
  for (int i = 0; i < 2; ++i) {
    // at is captured by value in the shape below, so each chevron keeps its own centre; the second
    // lies 0.55 s further right and is fainter, 0.65 against 0.9.
    const Vec2 at = c + Vec2{static_cast<float>(i) * s * 0.55f, 0.0f};
    art.Fill(HowToAround(at, s), [=](Vec2 p) {
      const Vec2 q = HowToLocal(p, at);
      return sdf::Union(sdf::Segment(q, {-s * 0.2f, s * 0.3f}, {s * 0.15f, 0.0f}), sdf::Segment(q, {-s * 0.2f, -s * 0.3f}, {s * 0.15f, 0.0f})) - s * 0.08f;
    }, kHowToWhite, 0.9f - static_cast<float>(i) * 0.25f);
  }
}

// A dotted arc linking a matching pair.
void HowToDots(HowToCanvas& art, Vec2 a, Vec2 b, float lift) {
  // Steps 1 to 8 of 9 leave out both end points, so no dot is placed on a or b itself.
  for (int i = 1; i < 9; ++i) {
    const float t = static_cast<float>(i) / 9.0f;
    // The sine is 0 at both ends and largest in the middle, and negative y lifts the dots. A lift
    // of 70 raises the middle dots by about 69 pixels.
    const Vec2 at = a + (b - a) * t + Vec2{0.0f, -std::sin(t * kHowToPi) * lift};
    art.Fill(HowToAround(at, 10.0f), [=](Vec2 p) { return sdf::Circle(p - at, 5.0f); }, kHowToGold);
  }
}

Image HowToDashOverview() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0x2B3F73), Hex(0x6E5C8F), {260.0f, 260.0f}, Hex(0x9FD3C7));
  // Nine faces for 4 + 3 + 2 tiles, so none repeats in this stack.
  HowToStack(art, {250.0f, 400.0f}, 88.0f, {1, 14, 27, 38, 5, 18, 30, 9, 42}, {4, 3, 2});
  HowToClock(art, {590.0f, 170.0f}, 92.0f, 2.1f);
  HowToPlusBadge(art, {670.0f, 250.0f}, 34.0f);
  // More puzzles queue behind: small stacks and chevrons.
  HowToChevrons(art, {500.0f, 420.0f}, 44.0f);
  HowToStack(art, {640.0f, 440.0f}, 40.0f, {20, 33, 3, 44, 11}, {3, 2});
  return art.Finish(28.0f);
}

Image HowToFreeTileRule() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0xF7EEDC), Hex(0xE6D3B3), {384.0f, 200.0f}, kHowToWhite);
  const float s = 116.0f;
  const int size = static_cast<int>(s);
  // The two free tiles show the same face, suit 1 with symbol 3, and the dots below link them as a
  // match. The remaining tiles use other faces so that no second pair appears.
  const int pair = 15;
  // A row: the end tile is free, the middle one is held on both sides.
  HowToTile(art, {96.0f, 206.0f}, s, PaintFace(pair, size), {true, false, 0.0f});
  HowToTile(art, {222.0f, 206.0f}, s, PaintFace(4, size), {false, true, 0.0f});
  HowToTile(art, {348.0f, 206.0f}, s, PaintFace(29, size));
  // A column: the middle one is held in front and behind; the top one is free.
  HowToTile(art, {616.0f, 82.0f}, s, PaintFace(pair, size), {true, false, 0.0f});
  // The tiles are 126 pixels apart, but face and slab together are about 131 high. Drawing
  // downwards lets each tile cover the end of the slab above it.
  HowToTile(art, {616.0f, 208.0f}, s, PaintFace(40, size), {false, true, 0.0f});
  HowToTile(art, {616.0f, 334.0f}, s, PaintFace(22, size));
  HowToDots(art, {150.0f, 146.0f}, {552.0f, 74.0f}, 70.0f);
  // From -0.3 pi to -0.8 pi the angle falls, so the arrow runs clockwise through the lowest point,
  // from right to left.
  HowToArcArrow(art, {384.0f, 330.0f}, 320.0f, 124.0f, -0.3f * kHowToPi, -0.8f * kHowToPi, 10.0f, kHowToSapphire);
  return art.Finish(28.0f);
}

Image HowToDashTips() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0x32406E), Hex(0x5B4A7A), {384.0f, 330.0f}, Hex(0xB48CD6));
  HowToBolt(art, {120.0f, 110.0f}, 110.0f);
  HowToMeter(art, {430.0f, 110.0f}, {250.0f, 26.0f}, 0.7f, Hex(0xFFC93D), Hex(0xE07A12));
  for (int i = 1; i < 5; ++i) {
    // The track spans 180 to 680, so marks at 280, 380, 480 and 580 divide it into five equal
    // parts. Moving or resizing the meter means moving these too.
    const float x = 180.0f + static_cast<float>(i) * 100.0f;
    art.Fill({x - 3.0f, 80.0f, x + 3.0f, 140.0f}, [=](Vec2 p) { return sdf::Segment(p, {x, 88.0f}, {x, 132.0f}) - 1.5f; }, Hex(0xFFFFFF), 0.6f);
  }
  // The texture is built once and three cells are cut from it, rather than building it anew for
  // each tile.
  const Image special = BuildSpecialTilesTexture();
  const std::array<Image, 3> faces = {HowToCell(special, 1, false), HowToCell(special, 3, true), HowToCell(special, 5, false)};
  for (size_t i = 0; i < faces.size(); ++i) {
    const Vec2 c{164.0f + static_cast<float>(i) * 220.0f, 330.0f};
    HowToTile(art, c, 150.0f, faces[i], {true, false, 0.0f});
  }
  return art.Finish(28.0f);
}

Image HowToOriginOverview() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0x3C6E71), Hex(0x284B63), {384.0f, 160.0f}, Hex(0xF2C48D));
  // Index i pairs this list with faces below. From 0 to 3 it is the number of gold stars, so 0 is
  // an open puzzle without stars and not a locked one.
  const std::array<int, 6> stars = {3, 2, 1, 0, -1, -1};  // -1: locked
  const std::array<int, 6> faces = {12, 26, 37, 7, 20, 45};
  for (size_t i = 0; i < stars.size(); ++i) {
    // Three cards to a row: i = 4 is column 1 of row 1, centred at (384, 376).
    const Vec2 c{154.0f + static_cast<float>(i % 3) * 230.0f, 140.0f + static_cast<float>(i / 3) * 236.0f};
    const bool locked = stars[i] < 0;
    HowToCard(art, c, {96.0f, 100.0f}, locked ? Hex(0xD8CFC0) : kIvoryLight, locked ? Hex(0xB9AD98) : kIvoryShade);
    art.Fill(HowToAround(c + Vec2{0.0f, -76.0f}, Vec2{100.0f, 30.0f}),
             [=](Vec2 p) { return sdf::RoundBox(p - c - Vec2{0.0f, -78.0f}, {84.0f, 14.0f}, 10.0f); },
             locked ? Hex(0x8A8F99) : kHowToSapphire);
    // A locked card shows its tile darkened, and the padlock takes the place where the stars would
    // be.
    HowToTile(art, c + Vec2{0.0f, -8.0f}, 84.0f, PaintFace(faces[i], 84), {false, false, locked ? 0.35f : 0.0f});
    if (locked) {
      HowToLock(art, c + Vec2{0.0f, 58.0f}, 70.0f);
    } else {
      for (int k = 0; k < 3; ++k) HowToStar(art, c + Vec2{static_cast<float>(k - 1) * 46.0f, 68.0f}, 20.0f, k < stars[i]);
    }
  }
  return art.Finish(28.0f);
}

Image HowToTurning() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0xEAF2F8), Hex(0xCFDCE8), {384.0f, 220.0f}, kHowToWhite);
  HowToStack(art, {384.0f, 290.0f}, 104.0f, {2, 16, 31, 43, 8, 25, 36, 19, 10}, {4, 3, 2});
  // The angle grows from 1.12 pi to 1.88 pi through 1.5 pi, the lowest point, so the arrow passes
  // in front of the stack from left to right. It is therefore drawn after the stack.
  HowToArcArrow(art, {384.0f, 300.0f}, 320.0f, 90.0f, 1.12f * kHowToPi, 1.88f * kHowToPi, 10.0f, kHowToSapphire);
  HowToKey(art, {96.0f, 446.0f}, 66.0f, false);
  HowToKey(art, {176.0f, 446.0f}, 66.0f, true);
  HowToMouse(art, {676.0f, 436.0f}, 62.0f, 96.0f);
  return art.Finish(28.0f);
}

Image HowToOriginTips() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0xFBEFD9), Hex(0xEBCFA5), {420.0f, 200.0f}, kHowToWhite);
  HowToClock(art, {130.0f, 170.0f}, 80.0f, 4.4f);
  HowToMeter(art, {465.0f, 190.0f}, {240.0f, 28.0f}, 0.72f, Hex(0x4FBF7A), Hex(0x21864A));
  const std::array<float, 3> marks = {0.2f, 0.5f, 0.8f};
  for (size_t i = 0; i < marks.size(); ++i) {
    // The meter's fill can run from 229 to 701, which is 472 wide, so the stars use the same
    // scale. The limit 0.72 repeats the meter's amount and has to change with it: the marks at 0.2
    // and 0.5 are gold, the one at 0.8 is grey.
    HowToStar(art, {229.0f + marks[i] * 472.0f, 118.0f}, 30.0f, marks[i] <= 0.72f);
  }
  for (int k = 0; k < 3; ++k) HowToStar(art, {264.0f + static_cast<float>(k) * 120.0f, 370.0f}, k == 1 ? 66.0f : 52.0f, k < 2);
  return art.Finish(28.0f);
}

Image HowToRelaxationOverview() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  const float horizon = 300.0f;
  art.PaintAll([&](Vec2 p, Rgba& c) {
    if (p.y < horizon) {
      const float t = p.y / horizon;
      // The sky has two gradients that share their middle colour at t = 0.6, row 180, so no seam
      // shows there.
      c = t < 0.6f ? Mix(Hex(0x2E3A6B), Hex(0x8C6A9E), t / 0.6f) : Mix(Hex(0x8C6A9E), Hex(0xF0B08A), (t - 0.6f) / 0.4f);
    } else {
      const float t = (p.y - horizon) / (static_cast<float>(kHowToHeight) - horizon);
      c = Mix(Hex(0x7A5F8C), Hex(0x233056), t);
    }
  });
  const Vec2 moon{560.0f, 120.0f};
  // The glow needs 50 + 90 = 140 pixels around the moon, within the box of 160. It goes first so
  // that the sharp disc lies on top.
  art.Soft(HowToAround(moon, 160.0f), [=](Vec2 p) { return sdf::Circle(p - moon, 50.0f); }, Hex(0xFFF1D0), 90.0f, 0.45f);
  art.Fill(HowToAround(moon, 60.0f), [=](Vec2 p) { return sdf::Circle(p - moon, 46.0f); }, Hex(0xFFF4DC));
  // Far hills.
  art.Fill({0.0f, 180.0f, 768.0f, horizon + 2.0f}, [=](Vec2 p) {
    // The two waves lift the ridge to row 198 at most, so it stays below the top of the box at
    // 180.
    const float top = 250.0f - 34.0f * std::sin(p.x * 0.011f + 0.8f) - 18.0f * std::sin(p.x * 0.027f);
    // max keeps the part that is both under the ridge and above the waterline. The value is a
    // vertical distance rather than the true one, which is enough for a filled edge.
    return std::max(top - p.y, p.y - horizon - 1.0f);
  }, Hex(0x4A4A7C));
  // The moon's path on the water.
  for (int i = 0; i < 9; ++i) {
    // Going down, the streaks grow from 30 to 102 pixels in half-width and fade from 0.5 to 0.18,
    // which makes the water seem to come closer.
    const float y = horizon + 16.0f + static_cast<float>(i) * 20.0f;
    const float w = 30.0f + static_cast<float>(i) * 9.0f;
    art.Fill({moon.x - w - 4.0f, y - 6.0f, moon.x + w + 4.0f, y + 6.0f}, [=](Vec2 p) { return sdf::Segment(p, {moon.x - w, y}, {moon.x + w, y}) - 2.0f; }, Hex(0xFFE7C0), 0.5f - static_cast<float>(i) * 0.04f);
  }
  HowToStack(art, {230.0f, 400.0f}, 70.0f, {28, 24, 31, 35, 26, 33}, {3, 2, 1});
  // Fireflies.
  const std::array<Vec2, 6> flies = {Vec2{90.0f, 200.0f}, Vec2{380.0f, 230.0f}, Vec2{420.0f, 150.0f}, Vec2{700.0f, 260.0f}, Vec2{660.0f, 380.0f}, Vec2{120.0f, 300.0f}};
  for (const Vec2& f : flies) {
    // The blur of 9 is wider than the radius of 3, so even the centre stays soft, at about 0.59
    // instead of the full 0.8.
    art.Soft(HowToAround(f, 24.0f), [=](Vec2 p) { return sdf::Circle(p - f, 3.0f); }, Hex(0xFFF2A8), 9.0f, 0.8f);
  }
  return art.Finish(28.0f);
}

Image HowToSeasons() {
  HowToCanvas art(kHowToWidth, kHowToHeight, {});
  HowToBackground(art, Hex(0xEFF4EA), Hex(0xD8E4D0), {384.0f, 160.0f}, kHowToWhite);
  // Top and bottom colour of each card, in the order the branches below test i: spring, summer,
  // autumn, winter.
  const std::array<std::array<Rgba, 2>, 4> cards = {{{Hex(0xDDF3D2), Hex(0xA9D99A)}, {Hex(0xCFEAFB), Hex(0x8CC7EE)},
                                                     {Hex(0xFBE1C2), Hex(0xEDAF6E)}, {Hex(0xEEF3FA), Hex(0xC4D2E6)}}};
  for (size_t i = 0; i < cards.size(); ++i) {
    const Vec2 c{114.0f + static_cast<float>(i) * 180.0f, 120.0f};
    HowToCard(art, c, {74.0f, 74.0f}, cards[i][0], cards[i][1]);
    const HowToBox box = HowToAround(c, 70.0f);
    if (i == 0) {  // spring: a blossom
      for (int k = 0; k < 5; ++k) {
        const float a = static_cast<float>(k) * 2.0f * kHowToPi / 5.0f;
        // The petals start straight above the centre and follow at 72 degrees. They overlap there,
        // and the yellow disc is drawn last to cover the join.
        const Vec2 at = c + Vec2{std::sin(a) * 22.0f, -std::cos(a) * 22.0f};
        art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - at, 17.0f); }, Hex(0xF7A8C4));
      }
      art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, 12.0f); }, Hex(0xFFD34D));
    } else if (i == 1) {  // summer: the sun
      art.Fill(box, [=](Vec2 p) { return sdf::Star(HowToLocal(p, c), 12, 50.0f, 0.72f); }, Hex(0xFFC93D));
      art.Fill(box, [=](Vec2 p) { return sdf::Circle(p - c, 30.0f); }, HowToGradient(Hex(0xFFF0A0), Hex(0xFFC93D), Hex(0xF29A1F), -c.y + 30.0f, -c.y - 30.0f));
    } else if (i == 2) {  // autumn: a leaf
      art.Fill(box, [=](Vec2 p) { return sdf::Vesica(Rotate(HowToLocal(p, c), 0.6f), 48.0f, 30.0f); }, HowToGradient(Hex(0xF08A3C), Hex(0xD9582A), Hex(0xA8361C), -c.y + 40.0f, -c.y - 40.0f));
      // The vein uses the same turn of 0.6 as the blade, so both angles have to change together.
      art.Fill(box, [=](Vec2 p) { return sdf::Segment(Rotate(HowToLocal(p, c), 0.6f), {0.0f, -44.0f}, {0.0f, 30.0f}) - 2.0f; }, Hex(0x8A3A14));
    } else {  // winter: a snowflake
      // Each bar passes through the centre and makes two opposite arms, so three bars 60 degrees
      // apart give all six.
      for (int k = 0; k < 3; ++k) {
        const float a = static_cast<float>(k) * kHowToPi / 3.0f;
        art.Fill(box, [=](Vec2 p) {
          const Vec2 q = Rotate(HowToLocal(p, c), a);
          float d = sdf::Segment(q, {0.0f, -44.0f}, {0.0f, 44.0f});
          for (float y : {-26.0f, 26.0f}) {
            // side points the barbs outwards on both halves: from y = 26 they run to 38, from -26
            // to -38.
            const float side = y > 0 ? 1.0f : -1.0f;
            d = std::min(d, sdf::Segment(q, {0.0f, y}, {12.0f, y + side * 12.0f}));
            d = std::min(d, sdf::Segment(q, {0.0f, y}, {-12.0f, y + side * 12.0f}));
          }
          // The lines have no thickness until now; taking off 4 makes bar and barbs 8 pixels wide
          // with round ends.
          return d - 4.0f;
        }, Hex(0x5B86C7));
      }
    }
  }
  // One id is used for both tiles, so they stay a matching pair if it is changed.
  const int pair = 33;
  HowToTile(art, {236.0f, 370.0f}, 140.0f, PaintFace(pair, 140), {true, false, 0.0f});
  HowToTile(art, {532.0f, 370.0f}, 140.0f, PaintFace(pair, 140), {true, false, 0.0f});
  HowToDots(art, {316.0f, 300.0f}, {452.0f, 300.0f}, 44.0f);
  return art.Finish(28.0f);
}

}  // namespace

// Builds the pictures one after the other and returns them with their names. The names go by page,
// not by content: dash_controls shows the free tile rule and relaxation_controls the seasons. The
// drawing functions share no canvas, so a new picture only needs its function and an entry here.
std::vector<HowToPicture> BuildHowToPictures() {
  std::vector<HowToPicture> pictures;
  pictures.push_back({"dash_overview", HowToDashOverview()});
  pictures.push_back({"dash_controls", HowToFreeTileRule()});
  pictures.push_back({"dash_tips", HowToDashTips()});
  pictures.push_back({"origin_overview", HowToOriginOverview()});
  pictures.push_back({"origin_controls", HowToTurning()});
  pictures.push_back({"origin_tips", HowToOriginTips()});
  pictures.push_back({"relaxation_overview", HowToRelaxationOverview()});
  pictures.push_back({"relaxation_controls", HowToSeasons()});
  return pictures;
}

}  // namespace contentbuilder
