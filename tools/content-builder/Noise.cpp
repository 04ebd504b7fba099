/*
 * Builds repeatable noise from a seed. Value hashes the four lattice points around a position
 * through Lattice, turns each hash into a direction from a shared table and blends the four
 * slopes. Fractal sums Value at rising frequencies and divides by the total amplitude. The seed is
 * the sole state, so equal seeds and positions give equal results.
 */
#include "Noise.h"

#include <array>
#include <cmath>

namespace contentbuilder {
namespace {

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

struct Gradient {
  float x, y;
};

// 256 unit directions evenly around the circle.
const std::array<Gradient, 256>& Gradients() {
  static const std::array<Gradient, 256> table = [] {
    std::array<Gradient, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double angle = 6.283185307179586 * static_cast<double>(i) / 256.0;
      t[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    return t;
  }();
  return table;
}

}  // namespace

float Noise::Lattice(int64_t x, int64_t y) const {
  uint64_t h = seed_ ^ (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
  h ^= h >> 32;
  // The low 24 bits fit a float exactly, so the result runs from -1 to just below 1; Value relies
  // on this to keep its table index within 0..255.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
}

float Noise::Value(float x, float y) const {
  // Floor, not a plain cast, keeps the offset in 0..1 for negative input: -0.3 gives cell -1 and
  // offset 0.7.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const auto ix = static_cast<int64_t>(fx);
  const auto iy = static_cast<int64_t>(fy);
  const float tx = x - fx;
  const float ty = y - fy;
  // A gradient direction per lattice point, from its hashed angle.
  auto corner = [&](int64_t cx, int64_t cy, float dx, float dy) {
    const Gradient& g = Gradients()[static_cast<size_t>((Lattice(cx, cy) + 1.0f) * 127.99f)];
    return g.x * dx + g.y * dy;
  };
  const float a = corner(ix, iy, tx, ty);
  const float b = corner(ix + 1, iy, tx - 1.0f, ty);
  const float c = corner(ix, iy + 1, tx, ty - 1.0f);
  const float d = corner(ix + 1, iy + 1, tx - 1.0f, ty - 1.0f);
  const float u = Fade(tx);
  const float v = Fade(ty);
  const float top = a + (b - a) * u;
  const float bottom = c + (d - c) * u;
  return (top + (bottom - top) * v) * 1.41421356f;
}

float Noise::Fractal(float x, int octaves, float gain) const { return Fractal(x, 0.5f, octaves, gain); }

float Noise::Fractal(float x, float y, int octaves, float gain) const {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted so the lattices do not line up.
    sum += amplitude * Value(x + static_cast<float>(i) * 17.31f, y + static_cast<float>(i) * 9.77f);
    norm += amplitude;
    amplitude *= gain;
    x *= 2.0f;
    y *= 2.0f;
  }
  // Needs at least one octave, since norm is otherwise 0. Three octaves at gain 0.5 divide by
  // 1.75.
  return sum / norm;
}

}  // namespace contentbuilder
