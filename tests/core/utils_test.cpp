// The list shuffle and moving object trees to a display layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "core/SceneObjectUtils.h"
#include "core/VelontiExtension.h"
#include "platform/scene/Layers.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

// Looks the stream up by name on every call but gets the same generator, so successive shuffles
// continue one sequence until the engine restarts.
class ShuffleTest : public testsupport::EngineTest {
 protected:
  // The game's shuffle stream, as the board builder takes it.
  platform::RandomGenerator& Stream() { return Engine().Rng().Stream(VelontiExtension::kShuffleStream); }
};

// Gives 0 to count - 1 in rising order, so any change of order shows. The count must not be
// negative, as it is cast to an unsigned size.
std::vector<int> Numbers(int count) {
  std::vector<int> list(static_cast<size_t>(count));
  std::iota(list.begin(), list.end(), 0);
  return list;
}

TEST_F(ShuffleTest, ShortListsStayAsTheyAre) {
  std::vector<int> empty;
  VelontiExtension::Shuffle(empty, Stream());
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{42};
  VelontiExtension::Shuffle(one, Stream());
  EXPECT_EQ(one, std::vector<int>{42});
}

TEST_F(ShuffleTest, EveryOrderOfThreeAppears) {
  std::set<std::vector<int>> seen;
  // Stops as soon as all six orders have turned up. With a fair shuffle, missing one in 600 draws
  // is practically impossible.
  for (int draw = 0; draw < 600 && seen.size() < 6; ++draw) {
    std::vector<int> list = Numbers(3);
    VelontiExtension::Shuffle(list, Stream());
    seen.insert(list);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(ShuffleTest, OrdersOfThreeAreEquallyLikely) {
  // Each order should come close to 2000 of 12000 (a spread of about 40); swapping every
  // entry with any entry instead makes some orders about 220 more likely than others.
  std::map<std::vector<int>, int> counts;
  for (int draw = 0; draw < 12000; ++draw) {
    std::vector<int> list = Numbers(3);
    VelontiExtension::Shuffle(list, Stream());
    ++counts[list];
  }
  ASSERT_EQ(counts.size(), 6u);
  // The tolerance of 150 lies between the two figures: nearly four spreads of 40, so chance hardly
  // ever fails it, yet below the 220 or so by which the uneven shuffle is off.
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, 2000, 150);
}

TEST_F(ShuffleTest, KeepsTheEntriesAndSharesOneGeneratorPerRun) {
  std::vector<int> first = Numbers(12);
  std::vector<int> second = Numbers(12);
  VelontiExtension::Shuffle(first, Stream());
  VelontiExtension::Shuffle(second, Stream());
  EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), Numbers(12).begin()));
  // A shuffle may leave the list unchanged, but for twelve entries that is one order in
  // 479,001,600.
  EXPECT_NE(first, Numbers(12));
  EXPECT_NE(first, second) << "the second shuffle must continue the same generator";

  // The same seed replays the same orders.
  Restart();
  // Both shuffles are repeated in the same sequence, because the second depends on how far the
  // first has advanced the generator.
  std::vector<int> replayFirst = Numbers(12);
  std::vector<int> replaySecond = Numbers(12);
  VelontiExtension::Shuffle(replayFirst, Stream());
  VelontiExtension::Shuffle(replaySecond, Stream());
  EXPECT_EQ(replayFirst, first);
  EXPECT_EQ(replaySecond, second);
}

using LayersTest = testsupport::EngineTest;

TEST_F(LayersTest, ChangeLayersRecursivelyReachesTheWholeTree) {
  platform::SceneObject& root = World().CreateObject("Preview");
  platform::SceneObject& child = World().CreateObject("Tile", &root);
  platform::SceneObject& hidden = World().CreateObject("Glow", &child);
  // An inactive object two levels down shows that the walk goes past direct children and does not
  // skip what is switched off.
  hidden.SetActive(false);
  platform::SceneObject& outside = World().CreateObject("Board");

  SceneObjectUtils::ChangeLayersRecursively(root, "UI");
  const int ui = platform::Layers::NameToLayer("UI");
  EXPECT_EQ(root.Layer(), ui);
  EXPECT_EQ(child.Layer(), ui);
  EXPECT_EQ(hidden.Layer(), ui);
  EXPECT_EQ(outside.Layer(), 0);

  // An unknown name must not change a single object, so the deepest one is checked for its earlier
  // layer.
  SceneObjectUtils::ChangeLayersRecursively(root, "No such layer");
  EXPECT_EQ(hidden.Layer(), ui) << "an unknown layer leaves the tree as it is";
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "No such layer"));
}

}  // namespace
}  // namespace Velonti::Mosaro
