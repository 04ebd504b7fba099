/*
 * Random numbers are derived from one 64-bit seed. A named generator starts from that seed XORed
 * with a hash of the name, which SplitMix64 spreads over four state words. Stream hands out a
 * shared generator that continues where its last user stopped, while Make starts a new one at the
 * beginning of the same sequence.
 */
#include "platform/base/Random.h"

#include <chrono>

namespace platform {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t HashName(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) {
  // Each call advances the local seed, so the four words differ and cannot all be zero, a state
  // Next could never leave.
  for (auto& s : state_) s = SplitMix64(seed);
}

uint64_t RandomGenerator::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since INT_MAX - INT_MIN overflows an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw exactly uniform.
  const uint64_t limit = max() - max() % span;
  // With a span of 10, limit is 18446744073709551610, and the six values from there up are drawn
  // again.
  uint64_t x = Next();
  while (x >= limit) x = Next();
  return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float RandomGenerator::Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  // Dividing by 2^24 - 1 instead of 2^24 lets the largest draw give exactly 1.
  const float unit = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * unit;
}

RandomService::RandomService(std::optional<uint64_t> seed)
    : seed_(seed ? *seed
                 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

RandomGenerator& RandomService::Stream(std::string_view name) {
  auto it = streams_.find(name);
  if (it == streams_.end()) it = streams_.emplace(std::string(name), Make(name)).first;
  return it->second;
}

RandomGenerator RandomService::Make(std::string_view name) const { return RandomGenerator(seed_ ^ HashName(name)); }

}  // namespace platform
