/*
 * Measures how far a point lies from the edge of simple flat shapes: negative inside, zero on the
 * edge and positive outside, in the units of the point. Coverage turns that distance into opacity.
 * Shapes are built around the origin, so a caller moves or turns the point instead of the shape,
 * and larger shapes combine the distances of smaller ones.
 */
#include "Shapes.h"

#include <algorithm>

namespace contentbuilder {

// Counter-clockwise with y up. Turning the sample point this way makes the shape appear turned the
// other way.
Vec2 Rotate(Vec2 p, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A ramp one pixel wide: 0.5 on the edge, full half a pixel inside and zero half a pixel outside.
float Coverage(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

namespace sdf {

float Circle(Vec2 p, float radius) { return Length(p) - radius; }

// `halfSize` includes the rounded corners, so `radius` should not exceed its smaller side.
float RoundBox(Vec2 p, Vec2 halfSize, float radius) {
  const Vec2 q{std::fabs(p.x) - halfSize.x + radius, std::fabs(p.y) - halfSize.y + radius};
  const Vec2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
  return Length(outside) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

// Has no inside, so the result is never negative; subtract a thickness to get a stroke. The two
// ends must differ.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips at each edge crossed level with the point, so the corners may run either way round, but
// neighbours must not coincide.
float Polygon(Vec2 p, std::span<const Vec2> v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::fmin(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float RegularPolygon(Vec2 p, int sides, float radius) {
  Vec2 vertices[16];
  // The clamp keeps the corners within the fixed array.
  const int n = std::clamp(sides, 3, 16);
  for (int i = 0; i < n; ++i) {
    // Clockwise from the top corner.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    vertices[i] = {radius * std::sin(angle), radius * std::cos(angle)};
  }
  return Polygon(p, std::span<const Vec2>(vertices, static_cast<size_t>(n)));
}

float Star(Vec2 p, int points, float radius, float inner) {
  const float sector = 6.2831853f / static_cast<float>(points);
  float angle = std::atan2(p.x, p.y);
  // Adding four turns keeps the angle positive for fmod. Each point of the star is then folded
  // onto one half sector, so a single edge serves them all: with five points, 50 degrees becomes
  // 22.
  angle = std::fmod(angle + 6.2831853f * 4.0f, sector);
  if (angle > sector * 0.5f) angle = sector - angle;
  const float r = Length(p);
  const Vec2 q{r * std::sin(angle), r * std::cos(angle)};
  const Vec2 tip{0.0f, radius};
  const Vec2 valley{radius * inner * std::sin(sector * 0.5f), radius * inner * std::cos(sector * 0.5f)};
  const Vec2 e = valley - tip;
  const Vec2 w = q - tip;
  const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
  const float d = Length(w - e * h);
  return (e.x * w.y - e.y * w.x) < 0.0f ? -d : d;
}

float Heart(Vec2 p, float size) {
  // The classic heart of two arcs and a point, fitted into `size`.
  Vec2 q{std::fabs(p.x) / size, (p.y / size) + 0.55f};
  // Past this diagonal the nearest edge is the lobe's arc, centred at (0.25, 0.75) with radius
  // √2/4.
  if (q.y + q.x > 1.0f) {
    const Vec2 c{q.x - 0.25f, q.y - 0.75f};
    return (Length(c) - 0.3535534f) * size;
  }
  // Otherwise the nearest edge is the notch at (0, 1) or the straight side running down to the
  // tip.
  const Vec2 a{q.x, q.y - 1.0f};
  const float t = std::fmax(q.x + q.y, 0.0f) * 0.5f;
  const Vec2 b{q.x - t, q.y - t};
  const float d = std::sqrt(std::fmin(Dot(a, a), Dot(b, b)));
  return d * (q.x - q.y > 0.0f ? 1.0f : -1.0f) * size;
}

float Rhombus(Vec2 p, Vec2 halfSize) {
  const Vec2 vertices[] = {{0.0f, halfSize.y}, {halfSize.x, 0.0f}, {0.0f, -halfSize.y}, {-halfSize.x, 0.0f}};
  return Polygon(p, vertices);
}

float Moon(Vec2 p, float radius, Vec2 cut, float cutRadius) { return Subtract(Circle(p, radius), Circle(p - cut, cutRadius)); }

float UnevenCapsule(Vec2 p, Vec2 a, float r1, Vec2 b, float r2) {
  // Work in the frame where the axis runs from a up along +y.
  const Vec2 axis = b - a;
  const float h = Length(axis);
  const Vec2 dir = axis * (1.0f / h);
  const Vec2 local = p - a;
  Vec2 q{std::fabs(local.x * dir.y - local.y * dir.x), Dot(local, dir)};
  // The sine of the sides' slant. The centres must be further apart than the radii differ, or the
  // root below has no real value.
  const float s = (r1 - r2) / h;
  const float c = std::sqrt(1.0f - s * s);
  const float k = Dot(q, Vec2{-s, c});
  // Below the sides the round end at `a` is nearest, above them the one at `b`, and in between the
  // slanted side.
  if (k < 0.0f) return Length(q) - r1;
  if (k > c * h) return Length(q - Vec2{0.0f, h}) - r2;
  return Dot(q, Vec2{c, s}) - r1;
}

float Vesica(Vec2 p, float r, float d) {
  const Vec2 q{std::fabs(p.x), std::fabs(p.y)};
  // Half the height of the lens where two circles of radius `r`, centred `d` either side, overlap:
  // 5 and 3 give 4. Needs `d` below `r`.
  const float b = std::sqrt(r * r - d * d);
  if ((q.y - b) * d > q.x * b) return Length(q - Vec2{0.0f, b});
  return Length(q - Vec2{-d, 0.0f}) - r;
}

float Cross(Vec2 p, float armLength, float armHalfWidth, float rounding) {
  const float a = RoundBox(p, {armLength, armHalfWidth}, rounding);
  const float b = RoundBox(p, {armHalfWidth, armLength}, rounding);
  return Union(a, b);
}

// Equals the plain minimum once the distances differ by `k` or more. Where they are equal it dips
// by k/4: 0.1 and 0.1 with k = 0.04 give 0.09, which fills the joint. `k` must not be zero.
float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

}  // namespace sdf
}  // namespace contentbuilder
