#pragma once
// Signed distances of 2D shapes (negative inside), in the units of the point passed in. The
// symbols of the tile faces are built from these and anti-aliased by their distance.
#include <cmath>
#include <span>

namespace contentbuilder {

struct Vec2 {
  float x = 0.0f, y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Turns a point by an angle in radians (counter-clockwise).
Vec2 Rotate(Vec2 p, float angle);

namespace sdf {

float Circle(Vec2 p, float radius);
float RoundBox(Vec2 p, Vec2 halfSize, float radius);
float Segment(Vec2 p, Vec2 a, Vec2 b);
// A convex or concave polygon, vertices in order.
float Polygon(Vec2 p, std::span<const Vec2> vertices);
// A regular polygon of `sides` with its first corner pointing up, circumradius `radius`.
float RegularPolygon(Vec2 p, int sides, float radius);
// A star of `points` tips pointing up; `inner` is the inner radius as a fraction of the outer.
float Star(Vec2 p, int points, float radius, float inner);
float Heart(Vec2 p, float size);
float Rhombus(Vec2 p, Vec2 halfSize);
// A crescent: a disc of `radius` with a disc of `cutRadius` at offset `cut` removed.
float Moon(Vec2 p, float radius, Vec2 cut, float cutRadius);
// A round bottom of radius `r1` at `a` narrowing to radius `r2` at `b` (a tear drop).
float UnevenCapsule(Vec2 p, Vec2 a, float r1, Vec2 b, float r2);
// The lens between two discs of radius `r` whose centres are `d` either side of the middle.
float Vesica(Vec2 p, float r, float d);
float Cross(Vec2 p, float armLength, float armHalfWidth, float rounding);

inline float Union(float a, float b) { return std::fmin(a, b); }
inline float Subtract(float a, float b) { return std::fmax(a, -b); }
float SmoothUnion(float a, float b, float k);
// The outline of a shape as a band of half-width `w`.
inline float Ring(float d, float w) { return std::fabs(d) - w; }

}  // namespace sdf

// Coverage of a pixel by a shape from its distance: `pixel` is the size of one pixel in the
// shape's units.
float Coverage(float distance, float pixel);

}  // namespace contentbuilder
