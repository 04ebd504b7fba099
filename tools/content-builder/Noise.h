#pragma once
// Smooth gradient noise and its fractal sums, seeded, in one and two dimensions (range about -1..1).
#include <cstdint>

namespace contentbuilder {

class Noise {
 public:
  explicit Noise(uint64_t seed) : seed_(seed) {}

  float Value(float x, float y) const;
  // Fractal sums: `octaves` layers, each twice the frequency and `gain` times the amplitude
  // (the one-dimensional sum runs along a line of the plane).
  float Fractal(float x, int octaves, float gain = 0.5f) const;
  float Fractal(float x, float y, int octaves, float gain = 0.5f) const;

 private:
  float Lattice(int64_t x, int64_t y) const;

  uint64_t seed_;
};

}  // namespace contentbuilder
