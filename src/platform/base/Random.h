#pragma once
// The random service: every generator of the run comes from it, seeded from the clock unless a
// seed is given, so bots, tests and bug reports replay exactly. Named streams are independent
// of each other and of the order in which they are first used.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One step of splitmix64: advances `state` and returns the next number of its fixed sequence.
// For small generators whose sequence must never change (saved content, faces of a board) and
// to seed larger ones.
uint64_t SplitMix64(uint64_t& state);

// A small, fast generator with a fixed algorithm (xoshiro256**), identical on every platform.
class RandomGenerator {
 public:
  using result_type = uint64_t;
  explicit RandomGenerator(uint64_t seed = 0);

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
  result_type operator()() { return Next(); }

  uint64_t Next();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1).
  float Value();
  bool Chance(float probability) { return Value() < probability; }

 private:
  uint64_t state_[4];
};

class RandomService {
 public:
  // Without a seed, the seed comes from the clock.
  explicit RandomService(std::optional<uint64_t> seed = std::nullopt);

  uint64_t Seed() const { return seed_; }
  // The shared generator of a named stream, made on first use.
  RandomGenerator& Stream(std::string_view name);
  // A new generator for one user, derived from the seed and the name.
  RandomGenerator Make(std::string_view name) const;

 private:
  uint64_t seed_;
  std::map<std::string, RandomGenerator, std::less<>> streams_;
};

}  // namespace platform
