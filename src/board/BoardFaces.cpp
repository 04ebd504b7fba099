#include "board/BoardFaces.h"

#include <algorithm>
#include <numeric>

#include "platform/base/Random.h"

namespace Velonti::Mosaro {
namespace {

// A small generator of its own (splitmix64): the faces must not draw from the game's streams.
class FaceDraw {
 public:
  explicit FaceDraw(uint64_t seed) : state_(seed) {}
  uint64_t Next() { return platform::SplitMix64(state_); }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t n = items.size(); n > 1; --n) std::swap(items[n - 1], items[static_cast<size_t>(Next() % n)]);
  }

 private:
  uint64_t state_;
};

uint64_t SeedOf(const std::vector<int32_t>& values) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the values' bytes
  for (int32_t value : values) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
      hash ^= bits & 0xFFu;
      hash *= 0x100000001B3ull;
      bits >>= 8;
    }
  }
  return hash;
}

std::vector<int> Sequence(int count) {
  std::vector<int> items(static_cast<size_t>(count));
  std::iota(items.begin(), items.end(), 0);
  return items;
}

}  // namespace

BoardFaces BoardFaces::Mix(std::span<const int32_t> values, const FaceSuits& suits) {
  BoardFaces mixed;
  if (!suits.InSuits()) return mixed;
  std::vector<int32_t> kinds;
  for (int32_t value : values) {
    if (value >= 0 && value < suits.Faces()) kinds.push_back(value);
  }
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  if (kinds.empty()) return mixed;
  const int k = static_cast<int>(kinds.size());
  FaceDraw draw(SeedOf(kinds));

  // How many kinds each suit dresses, and how many suits each symbol appears in.
  std::vector<int> suitOrder = Sequence(suits.suits);
  draw.Shuffle(suitOrder);
  std::vector<int> room(static_cast<size_t>(suits.suits), 0);
  for (int i = 0; i < suits.suits; ++i) room[static_cast<size_t>(suitOrder[static_cast<size_t>(i)])] = k / suits.suits + (i < k % suits.suits ? 1 : 0);
  std::vector<int> symbolOrder = Sequence(suits.symbols);
  draw.Shuffle(symbolOrder);
  std::vector<std::pair<int, int>> uses;  // symbol, suits it appears in
  for (int i = 0; i < suits.symbols; ++i) {
    const int count = k / suits.symbols + (i < k % suits.symbols ? 1 : 0);
    if (count > 0) uses.emplace_back(symbolOrder[static_cast<size_t>(i)], count);
  }

  // The symbols used most first, each into the suits with the most room left: this fills every
  // suit exactly when the counts allow it at all, and balanced counts always do.
  std::stable_sort(uses.begin(), uses.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<char> taken(static_cast<size_t>(suits.Faces()), 0);
  std::vector<int32_t> faces;
  for (const auto& [symbol, count] : uses) {
    std::vector<int> order = Sequence(suits.suits);
    draw.Shuffle(order);
    std::stable_sort(order.begin(), order.end(), [&room](int a, int b) { return room[static_cast<size_t>(a)] > room[static_cast<size_t>(b)]; });
    for (int i = 0; i < count && i < suits.suits; ++i) {
      const int suit = order[static_cast<size_t>(i)];
      --room[static_cast<size_t>(suit)];
      const int face = suit * suits.symbols + symbol;
      taken[static_cast<size_t>(face)] = 1;
      faces.push_back(face);
    }
  }
  // Should the counts ever not fill up, any free faces make up the rest: kinds never share one.
  for (int face = 0; face < suits.Faces() && static_cast<int>(faces.size()) < k; ++face) {
    if (!taken[static_cast<size_t>(face)]) faces.push_back(face);
  }
  std::sort(faces.begin(), faces.end());
  for (size_t i = 0; i < kinds.size(); ++i) mixed.faces_[kinds[i]] = faces[i];
  return mixed;
}

int32_t BoardFaces::Of(int32_t value) const {
  const auto found = faces_.find(value);
  return found == faces_.end() ? value : found->second;
}

int32_t BoardFaces::Stored(int32_t value) const {
  const int32_t face = Of(value);
  return face == value ? -1 : face;
}

void BoardFaces::Set(int32_t value, int32_t face) { faces_.try_emplace(value, face); }

}  // namespace Velonti::Mosaro
