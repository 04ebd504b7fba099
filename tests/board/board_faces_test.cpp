// Which faces a board's kinds show when the atlas comes in suits: every suit in turn, no symbol
// twice while there are symbols enough, the kinds' order kept, and nothing of the game's own
// randomness used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "board/BoardFaces.h"

namespace {

using Velonti::Mosaro::BoardFaces;
using Velonti::Mosaro::FaceSuits;

// Four suits of twelve symbols make 48 faces, numbered 0 to 47; the bounds written out in the
// tests below rest on that product.
constexpr FaceSuits kAtlas{4, 12};

// Range(5, 4, 12) gives 5, 17, 29, 41: with twelve symbols to a suit, the same symbol once in each
// suit.
std::vector<int32_t> Range(int32_t from, int32_t count, int32_t step = 1) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < count; ++i) values.push_back(from + i * step);
  return values;
}

// A fixed spread of values (a small generator of the test's own).
std::vector<int32_t> Scattered(int count, uint32_t seed) {
  // The set drops repeats, so the loop runs until `count` different values are found. Only 48
  // exist, so a larger count would never finish.
  std::set<int32_t> values;
  while (static_cast<int>(values.size()) < count) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same values on every platform.
    // The shift skips the lowest bits, which vary least in a generator of this kind.
    seed = seed * 1664525u + 1013904223u;
    values.insert(static_cast<int32_t>((seed >> 8) % 48u));
  }
  return {values.begin(), values.end()};
}

// The values must be distinct and ascending: the test takes their number as the number of kinds
// and compares each face with the one before it.
struct Case {
  const char* name;
  std::vector<int32_t> values;
};

TEST(BoardFacesTest, EveryBoardDrawsEvenlyFromTheSuitsWithoutRepeatingASymbolAndKeepsItsKindsApart) {
  std::vector<Case> cases = {
      {"one kind", {7}},
      {"two kinds of one suit", {36, 37}},
      {"six kinds of one suit", Range(36, 6)},
      {"a whole suit", Range(12, 12)},
      {"one symbol in every suit", Range(5, 4, 12)},
      {"thirteen kinds", Range(0, 13)},
      {"twenty kinds", Scattered(20, 3)},
      {"every face", Range(0, 48)},
  };
  // Sixteen more boards, of 1, 4, 7 and so on up to 46 kinds, each from its own seed.
  for (int k = 1; k <= 48; k += 3) cases.push_back({"scattered", Scattered(k, static_cast<uint32_t>(k) * 7919u)});

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", " << c.values.size() << " kinds");
    const int k = static_cast<int>(c.values.size());
    const BoardFaces faces = BoardFaces::Mix(c.values, kAtlas);
    std::map<int, int> perSuit, perSymbol;
    std::set<int32_t> shown;
    for (size_t i = 0; i < c.values.size(); ++i) {
      const int32_t face = faces.Of(c.values[i]);
      ASSERT_GE(face, 0);
      ASSERT_LT(face, 48);
      shown.insert(face);
      ++perSuit[kAtlas.SuitOf(face)];
      ++perSymbol[kAtlas.SymbolOf(face)];
      // The kinds keep their order.
      if (i > 0) {
        EXPECT_LT(faces.Of(c.values[i - 1]), face);
      }
    }
    EXPECT_EQ(static_cast<int>(shown.size()), k) << "two kinds show one face";
    // An unused suit has no entry in the map, so the loop below cannot notice it; this count does.
    EXPECT_EQ(static_cast<int>(perSuit.size()), std::min(k, 4)) << "not every suit dresses a kind";
    // The bounds are k / 4 rounded up and down. Thirteen kinds allow 3 or 4 to a suit, so the
    // split must be 4, 3, 3, 3.
    for (const auto& [suit, count] : perSuit) {
      EXPECT_LE(count, (k + 3) / 4) << "suit " << suit << " dresses too many kinds";
      EXPECT_GE(count, k / 4) << "suit " << suit << " dresses too few kinds";
    }
    // k / 12 rounded up: twelve kinds must show twelve different symbols, thirteen may show one
    // twice, and all 48 show each four times.
    for (const auto& [symbol, count] : perSymbol) EXPECT_LE(count, (k + 11) / 12) << "symbol " << symbol << " repeats";
  }
}

TEST(BoardFacesTest, TheFacesFollowOnlyTheLevelsValues) {
  const std::vector<int32_t> values = {40, 3, 17, 3, 22, 40};
  const BoardFaces once = BoardFaces::Mix(values, kAtlas);
  // The same four values without the repeats and in another order: neither may influence the
  // faces.
  const BoardFaces again = BoardFaces::Mix(std::vector<int32_t>{22, 17, 40, 3}, kAtlas);
  for (int32_t v : values) EXPECT_EQ(once.Of(v), again.Of(v)) << "value " << v;
  // Another level's values are dressed otherwise: boards do not all look alike.
  int differ = 0;
  // Shifts up to 8 keep the four values distinct and inside the atlas; the last gives 11, 25, 30,
  // 32.
  for (int shift = 1; shift <= 8; ++shift) {
    const std::vector<int32_t> other = {3 + shift, 17 + shift, 22 + shift, 40 - shift};
    const BoardFaces moved = BoardFaces::Mix(other, kAtlas);
    std::set<int32_t> a, b;
    for (size_t i = 0; i < 4; ++i) {
      a.insert(once.Of(std::vector<int32_t>{3, 17, 22, 40}[i]));
      b.insert(moved.Of(other[i]));
    }
    // Adds one when the two boards show different sets of faces, whichever value wears which. Two
    // of the eight may coincide by chance.
    differ += a != b;
  }
  EXPECT_GE(differ, 6);
}

TEST(BoardFacesTest, ValuesBeyondTheAtlasAndAtlasesWithoutSuitsKeepTheirValues) {
  // Only 2 lies within the 48 faces, and it is named twice; the others must come back unchanged.
  const std::vector<int32_t> values = {-1, 2, 48, 55, 1000, 2};
  const BoardFaces faces = BoardFaces::Mix(values, kAtlas);
  for (int32_t v : {-1, 48, 55, 1000}) EXPECT_EQ(faces.Of(v), v);
  EXPECT_LT(faces.Of(2), 48);
  EXPECT_EQ(faces.Of(7), 7) << "a value the level does not name";
  // The values 36 to 41 would fit a single suit of 48, so there they stay unchanged for lack of a
  // second suit, not for being out of range.
  for (const FaceSuits& none : {FaceSuits{}, FaceSuits{1, 48}, FaceSuits{4, 0}, FaceSuits{-4, 12}, FaceSuits{1000, 1000}}) {
    const BoardFaces plain = BoardFaces::Mix(Range(36, 6), none);
    for (int32_t v : Range(36, 6)) EXPECT_EQ(plain.Of(v), v);
  }
  // With no values at all, every lookup falls back to the value asked for.
  EXPECT_EQ(BoardFaces::Mix({}, kAtlas).Of(3), 3);
}

}  // namespace
