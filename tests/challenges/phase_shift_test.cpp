// The phase shift variant's shifting on the headless game scene: the direction rule, columns
// sliding after a match, removed tiles moving on with their column, and the next shift that
// follows at once when a shift leaves no pair.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "board/TilesBlockerProcessor.h"
#include "challenges/variants/PhaseShiftGameMode.h"
#include "DailyFixture.h"

namespace {

namespace M = Velonti::Mosaro;
using dailytest::DailyModeTest;

TEST(PhaseShiftDirection, AColumnMovesWhereItFits) {
  struct Case {
    float upperTop, lowerBottom;
    bool drawUp;
    int direction;
  };
  const Case cases[] = {
      {4.5f, -3.5f, true, 0},  // passes the top going up and the bottom going down: stays
      {3.0f, -3.5f, false, 1}, {4.5f, -2.0f, true, -1},
      {4.0f, -3.0f, true, 1},  {4.0f, -3.0f, false, -1},  // both ways: the draw decides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M::PhaseShiftGameMode::Direction(c.upperTop, c.lowerBottom, c.drawUp), c.direction)
        << c.upperTop << " " << c.lowerBottom;
  }
}

class PhaseShiftTest : public DailyModeTest {
 protected:
  M::PhaseShiftGameMode& Shift() const { return dynamic_cast<M::PhaseShiftGameMode&>(Mode()); }
};

TEST_F(PhaseShiftTest, ColumnsMoveAfterAMatchAndTheBoardNeverReshuffles) {
  Start(Challenge<M::PhaseShiftGameModeInfo>({"b"}));
  EXPECT_FALSE(tilesController->CanReshuffle);
  std::map<const M::Tile*, float> heights;
  for (const auto& tile : Board()->Tiles) {
    if (tile) heights[tile.Get()] = tile->Object().Position().y;
  }
  ASSERT_TRUE(PlayPair());
  Step(60);
  bool moved = false;
  for (const auto& tile : Board()->Tiles) {
    if (tile && heights.contains(tile.Get())) moved = moved || std::abs(tile->Object().Position().y - heights[tile.Get()]) > 0.5f;
  }
  EXPECT_TRUE(moved) << "a column slid by a tile";
  EXPECT_FALSE(Shift().ShiftRunning());
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess);
}

TEST_F(PhaseShiftTest, RemovedTilesKeepMovingWithTheirColumn) {
  // "b": two columns of three tiles. The top pair is matched; the shift that follows moves
  // each column with the matched tile it held, active or not.
  Start(Challenge<M::PhaseShiftGameModeInfo>({"b"}));
  std::map<platform::SceneObject*, float> before;
  for (const auto& tile : Board()->Tiles) before[&tile->Object()] = tile->Object().LocalPosition().y;
  ASSERT_TRUE(PlayPair());
  Step(90);
  ASSERT_FALSE(Shift().ShiftRunning());
  // Per column (its x, z on the board), how far each of its nodes went.
  std::map<std::pair<int, int>, std::vector<std::pair<bool, float>>> columns;
  for (const auto& [node, y] : before) {
    const glm::vec3 at = node->LocalPosition();
    columns[{static_cast<int>(std::lround(at.x * 2.0f)), static_cast<int>(std::lround(at.z * 2.0f))}].push_back(
        {node->ActiveSelf(), at.y - y});
  }
  int removed = 0;
  for (const auto& [key, nodes] : columns) {
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [active, moved] : nodes) {
      EXPECT_NEAR(std::abs(moved), 1.0f, 1e-3f) << "every node of a column moves one tile";
      EXPECT_NEAR(moved, nodes.front().second, 1e-3f) << "and all of them the same way";
      removed += active ? 0 : 1;
    }
  }
  EXPECT_EQ(removed, 2) << "the matched pair moved too";
}

TEST_F(PhaseShiftTest, AShiftThatLeavesNoPairIsFollowedAtOnceByAnother) {
  // "x": three tiles of three faces in a row: however the columns move, no pair is ever there,
  // so every shift starts the next in the step it finishes.
  WriteContent("Levels/Daily.xml",
               "<LevelsInfo><Levels Id=\"x\" Rotation=\"0\" Difficulty=\"1\"><TileStructure><Layers><Rows>abc</Rows></Layers>"
               "</TileStructure><TileImages><Tile Count=\"1\" Url=\"1\" Code=\"a\"/><Tile Count=\"1\" Url=\"2\" Code=\"b\"/>"
               "<Tile Count=\"1\" Url=\"3\" Code=\"c\"/></TileImages></Levels></LevelsInfo>");
  M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
  Start(Challenge<M::PhaseShiftGameModeInfo>({"x"}));
  ASSERT_EQ(Board()->Tiles.size(), 3u);
  ASSERT_FALSE(M::TilesBlockerProcessor::HasPosibleMatchPairs(*Board()));
  M::PhaseShiftGameMode& shift = Shift();
  const int first = shift.ShiftsStarted();
  shift.ShiftColumns();
  ASSERT_EQ(shift.ShiftsStarted(), first + 1);
  int frames = 0;
  while (shift.ShiftsStarted() == first + 1 && frames < 300) {
    ASSERT_TRUE(shift.ShiftRunning()) << "frame " << frames;
    Step();
    ++frames;
  }
  EXPECT_EQ(shift.ShiftsStarted(), first + 2) << "the second shift, after " << frames << " frames";
  EXPECT_GT(frames, 1) << "a shift takes some frames";
  EXPECT_TRUE(shift.ShiftRunning()) << "the second shift started in the step the first finished";
  // They go on one after another, and the columns stay within the allowed heights.
  Step(600);
  EXPECT_GT(shift.ShiftsStarted(), first + 3);
  for (const auto& tile : Board()->Tiles) {
    EXPECT_LE(tile->Object().LocalPosition().y + 0.5f, M::PhaseShiftGameMode::kHighestTop + 0.5f);
    EXPECT_GE(tile->Object().LocalPosition().y - 0.5f, M::PhaseShiftGameMode::kLowestBottom - 0.5f);
  }
}

}  // namespace
