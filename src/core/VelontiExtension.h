#pragma once
// Small helpers over lists.
#include <utility>

#include "platform/base/Random.h"

namespace Velonti::Mosaro {

class VelontiExtension {
 public:
  // The random stream every shuffle of a game shares.
  static constexpr const char* kShuffleStream = "shuffle";

  // Shuffles in place: for n from the length down to 2, draw k in 0 .. n-1 from the generator
  // (a game's kShuffleStream) and swap the entries k and n-1.
  template <typename List>
  static void Shuffle(List& list, platform::RandomGenerator& generator) {
    using std::swap;
    for (auto n = static_cast<int>(list.size()); n > 1; --n) {
      const int k = generator.Range(0, n);
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
    }
  }
};

}  // namespace Velonti::Mosaro
