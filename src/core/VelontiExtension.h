#pragma once
// Small helpers over lists.
#include <utility>

#include "platform/base/Random.h"

namespace Velonti::Mosaro {

class VelontiExtension {
 public:
  // The generator every shuffle of the run shares (the random service's "shuffle" stream).
  static platform::RandomGenerator& ShuffleGenerator();

  // Shuffles in place: for n from the length down to 2, draw k in 0 .. n-1 and swap the
  // entries k and n-1.
  template <typename List>
  static void Shuffle(List& list) {
    Shuffle(list, ShuffleGenerator());
  }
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
