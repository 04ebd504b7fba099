/*
 * Paints tile pictures pixel by pixel on a canvas held at twice the final size. Each painter hands
 * ForEach a callback that gets a point in canvas units and the pixel's colour to change. Shapes
 * arrive as distance fields, and Coverage turns a distance into the opacity for blending. Layers
 * stack in call order, and the ceramic ground goes first because it overwrites the pixels.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace contentbuilder {

// The edges must differ, since their gap is the divisor; passing the higher edge first gives a
// falling curve.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int size, Rgba fill) : image_(size * 2, size * 2, fill), pixel_(1.0f / static_cast<float>(size * 2)) {}

Vec2 Canvas::PointAt(int x, int y) const {
  // Samples pixel centres and flips y, as rows count downwards: with `size` 2 the drawing is 4
  // pixels wide and pixel (0, 0) lies at (-0.375, 0.375).
  return {(static_cast<float>(x) + 0.5f) * pixel_ - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * pixel_};
}

void Canvas::ForEach(const std::function<void(Vec2, Rgba&)>& paint) {
  for (int y = 0; y < image_.Height(); ++y) {
    for (int x = 0; x < image_.Width(); ++x) paint(PointAt(x, y), image_.At(x, y));
  }
}

Shader Gradient(Rgba light, Rgba base, Rgba dark, float top, float bottom) {
  return [=](Vec2 p) {
    // With the default span, y = 0.15 gives t = 0.25, halfway from `light` to `base`.
    const float t = std::clamp((top - p.y) / (top - bottom), 0.0f, 1.0f);
    return t < 0.5f ? Mix(light, base, t * 2.0f) : Mix(base, dark, (t - 0.5f) * 2.0f);
  };
}

Shader Solid(Rgba color) {
  return [=](Vec2) { return color; };
}

void PaintCeramic(Canvas& canvas, Rgba center, Rgba edge, bool groove) {
  const float px = canvas.Pixel();
  canvas.ForEach([&](Vec2 p, Rgba& c) {
    // A soft dome: lighter in the middle and towards the top-left, where the light comes from.
    const float r = Length(p - Vec2{-0.06f, 0.08f});
    c = Mix(center, edge, SmoothStep(0.15f, 0.75f, r));
    c.a = 1.0f;
    if (!groove) return;
    const float d = sdf::RoundBox(p, {0.445f, 0.445f}, 0.09f);
    // The engraved line: dark on the line, a light lip just inside it.
    c = Over(c, Scaled(edge, 0.82f), Coverage(sdf::Ring(d, 0.006f), px) * 0.55f);
    c = Over(c, Hex(0xFFFFFF), Coverage(sdf::Ring(d + 0.014f, 0.005f), px) * 0.35f);
  });
}

void PaintSymbol(Canvas& canvas, const Field& shape, const SymbolStyle& style) {
  const float px = canvas.Pixel();
  const Vec2 shadowOffset{0.014f, -0.022f};
  const Vec2 light{-0.55f, 0.835f};
  canvas.ForEach([&](Vec2 p, Rgba& c) {
    const float d = shape(p);
    // Skips pixels the symbol cannot reach. The shadow ends about 0.061 from the edge (0.035 of
    // blur plus an offset of 0.026), so it fits, but an outline wider than 0.09 would be cut off.
    if (d > 0.09f) return;
    if (style.shadow > 0.0f) {
      const float ds = shape(p - shadowOffset);
      const float a = style.shadow * (1.0f - SmoothStep(-0.03f, 0.035f, ds));
      c = Over(c, Hex(0x3A2A1A), a);
    }
    // Covers the shape grown by the outline width; the fill painted afterwards hides all but the
    // outer band.
    c = Over(c, style.outline, Coverage(d - style.outlineWidth, px));
    const float coverage = Coverage(d, px);
    if (coverage <= 0.0f) return;
    Rgba fill = style.fill(p);
    const float inside = -d;
    if (inside < style.rimWidth) {
      // The outward normal from the field's slope; the rim lights edges facing the light and
      // shades the others.
      const float e = 0.003f;
      const Vec2 n{shape(p + Vec2{e, 0.0f}) - shape(p - Vec2{e, 0.0f}), shape(p + Vec2{0.0f, e}) - shape(p - Vec2{0.0f, e})};
      const float len = Length(n);
      // Where the field is flat there is no direction to normalise, so the rim is left out.
      if (len > 1e-6f) {
        const float facing = Dot(n * (1.0f / len), light);
        // Squared below, so halfway through the rim a quarter of the strength is left.
        const float k = 1.0f - std::clamp(inside / style.rimWidth, 0.0f, 1.0f);
        const float amount = facing * k * k * style.rim;
        fill = amount > 0.0f ? Mix(fill, Hex(0xFFFFFF), amount) : Mix(fill, Scaled(fill, 0.55f), -amount);
      }
    }
    // A gloss: a soft bright patch in the upper left of the shape.
    const Vec2 g = p - Vec2{-0.08f, 0.11f};
    const float gloss = style.gloss * std::exp(-(g.x * g.x * 26.0f + g.y * g.y * 40.0f));
    fill = Mix(fill, Hex(0xFFFFFF), gloss * SmoothStep(0.0f, 0.04f, inside));
    fill.a = 1.0f;
    c = Over(c, fill, coverage);
  });
}

void PaintFlat(Canvas& canvas, const Field& shape, Rgba color, float opacity) {
  const float px = canvas.Pixel();
  canvas.ForEach([&](Vec2 p, Rgba& c) {
    const float d = shape(p);
    if (d > px) return;
    if (c.a <= 0.0f) {
      // On a clear canvas the shape's own alpha is its coverage.
      const float a = Coverage(d, px) * opacity * color.a;
      if (a > 0.0f) c = {color.r, color.g, color.b, a};
      return;
    }
    c = Over(c, color, Coverage(d, px) * opacity);
  });
}

void PaintGlow(Canvas& canvas, Vec2 center, float radius, Rgba color, float opacity) {
  canvas.ForEach([&](Vec2 p, Rgba& c) {
    const Vec2 q = p - center;
    const float t = Dot(q, q) / (radius * radius);
    // Three radii out the glow is down to exp(-9), about 0.0001, too faint to see.
    if (t > 9.0f) return;
    c = Over(c, color, opacity * std::exp(-t));
  });
}

}  // namespace contentbuilder
