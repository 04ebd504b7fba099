// The board as a value, without an engine: the free-tile rule on the grid, the free pairs and
// the match rule, taking pairs, moving tiles (a reshuffle's permutation, a column shift) and the
// key of the tiles in play.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/BoardState.h"

namespace Velonti::Mosaro {
namespace {

// A tile at column c, layer l, row r (the order the board's places are written in elsewhere).
BoardTile At(int c, int l, int r, int value = 0, TileType kind = TileType::Simple) {
  return {BoardCell{l, r, c}, value, kind};
}

TEST(BoardStateTest, FreeTileRuleOnTheGrid) {
  struct Case {
    const char* name;
    std::vector<BoardTile> tiles;  // the subject first
    bool free;
  };
  const std::vector<Case> cases = {
      {"alone", {At(1, 0, 1)}, true},
      {"left and right", {At(1, 0, 1), At(0, 0, 1), At(2, 0, 1)}, false},
      {"front and behind", {At(1, 0, 1), At(1, 0, 0), At(1, 0, 2)}, false},
      {"left and front only", {At(1, 0, 1), At(0, 0, 1), At(1, 0, 2)}, true},
      {"covered from above", {At(1, 0, 1), At(1, 1, 1)}, true},
      {"row neighbours only in the layer above", {At(1, 0, 1), At(0, 1, 1), At(2, 1, 1)}, true},
      {"row neighbours only in the layer below", {At(1, 1, 1), At(0, 0, 1), At(2, 0, 1), At(1, 0, 1)}, true},
      {"four diagonals", {At(1, 0, 1), At(0, 0, 0), At(2, 0, 0), At(0, 0, 2), At(2, 0, 2)}, true},
      {"two cells away", {At(2, 0, 2), At(0, 0, 2), At(4, 0, 2)}, true},
      {"surrounded", {At(1, 0, 1), At(0, 0, 1), At(2, 0, 1), At(1, 0, 0), At(1, 0, 2)}, false},
      {"middle of a row of three", {At(1, 0, 0), At(0, 0, 0), At(2, 0, 0)}, false},
      {"end of a row of three", {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)}, true},
      {"negative cells", {At(-5, -3, -7), At(-6, -3, -7), At(-4, -3, -7)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardState state(c.tiles);
    EXPECT_EQ(state.IsFree(0), c.free);
  }
}

TEST(BoardStateTest, TakenTilesCountAsAbsentAndComeBack) {
  BoardState state({At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 1)});
  ASSERT_FALSE(state.IsFree(1));
  const uint64_t full = state.Key();
  state.Remove(0);
  EXPECT_TRUE(state.IsFree(1));
  EXPECT_FALSE(state.IsFree(0)) << "a tile not in play is not free";
  EXPECT_EQ(state.Count(), 2);
  EXPECT_EQ(state.TileAt({0, 0, 0}), -1);
  state.Restore(0);
  EXPECT_FALSE(state.IsFree(1));
  EXPECT_EQ(state.Key(), full);
  EXPECT_EQ(state.TileAt({0, 0, 0}), 0);
}

TEST(BoardStateTest, PairsFollowTheMatchRule) {
  struct Case {
    const char* name;
    std::vector<BoardTile> tiles;
    std::vector<BoardPair> pairs;
    bool possible;
  };
  const std::vector<Case> cases = {
      {"empty board", {}, {}, true},
      {"two tiles of different values", {At(0, 0, 0, 1), At(5, 0, 0, 2)}, {}, true},
      {"three different values", {At(0, 0, 0, 1), At(2, 0, 0, 2), At(4, 0, 0, 3)}, {}, false},
      {"equal ends of a row of three", {At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 1)}, {{0, 2}}, true},
      {"one of the equal tiles is blocked", {At(0, 0, 0, 1), At(1, 0, 0, 1), At(2, 0, 0, 2)}, {}, false},
      {"stacked equal tiles are both free", {At(0, 0, 0, 4), At(0, 1, 0, 4), At(3, 0, 0, 2)}, {{0, 1}}, true},
      {"a time tile does not match face 0",
       {At(0, 0, 0, 0, TileType::SpecialTime), At(2, 0, 0, 0), At(4, 0, 0, 3)}, {}, false},
      {"two time tiles of different values match",
       {At(0, 0, 0, 0, TileType::SpecialTime), At(2, 0, 0, 0), At(4, 0, 0, 7, TileType::SpecialTime)}, {{0, 2}}, true},
      {"a time tile and a wild tile never match",
       {At(0, 0, 0, 5, TileType::SpecialTime), At(2, 0, 0, 5, TileType::SpecialWild), At(4, 0, 0, 3)}, {}, false},
      {"gem replacement tiles match by value",
       {At(0, 0, 0, 9, TileType::SpecialGemReplaced), At(2, 0, 0, 9), At(4, 0, 0, 3)}, {{0, 1}}, true},
      {"three free of one face give three pairs",
       {At(0, 0, 0, 6), At(2, 0, 0, 6), At(4, 0, 0, 6), At(6, 0, 0, 1)}, {{0, 1}, {0, 2}, {1, 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardState state(c.tiles);
    EXPECT_EQ(state.Pairs(), c.pairs);
    EXPECT_EQ(state.HasPosibleMatchPairs(), c.possible);
  }
}

TEST(BoardStateTest, ApplyGivesTheNextStateAndLeavesTheOldOne) {
  const BoardState state({At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 1), At(3, 0, 0, 2)});
  ASSERT_EQ(state.Pairs(), (std::vector<BoardPair>{}));
  const BoardState next = state.Apply({0, 2});  // forced: the game may take blocked pairs
  EXPECT_EQ(state.Count(), 4);
  EXPECT_EQ(next.Count(), 2);
  EXPECT_EQ(next.Pairs(), (std::vector<BoardPair>{{1, 3}}));
  EXPECT_TRUE(next.Apply({1, 3}).Empty());
  EXPECT_THROW((void)next.Apply({0, 1}), std::invalid_argument);
  EXPECT_THROW((void)next.Apply({1, 1}), std::invalid_argument);
  EXPECT_THROW((void)next.Apply({1, 99}), std::invalid_argument);
  // The key names the tiles in play, whatever the order they left in.
  EXPECT_EQ(state.Apply({0, 2}).Apply({1, 3}).Key(), state.Apply({1, 3}).Apply({0, 2}).Key());
  EXPECT_NE(next.Key(), state.Key());
}

TEST(BoardStateTest, TwoTilesInOneCellAreRefused) {
  EXPECT_THROW(BoardState({At(0, 0, 0), At(0, 0, 0)}), std::invalid_argument);
  EXPECT_THROW(BoardState({At(BoardState::kMaxCellIndex + 1, 0, 0)}), std::invalid_argument);
  // Far apart, but within range: the grid grows to hold both.
  const BoardState wide({At(-1000, 0, 0, 1), At(1000, 0, 0, 1), At(1001, 0, 0, 2)});
  EXPECT_EQ(wide.Pairs(), (std::vector<BoardPair>{{0, 1}}));
}

// A board made tile by tile in every direction (layers up and down, rows and columns both
// ways): the grid grows with room to spare, and every tile stays where it was put.
TEST(BoardStateTest, GrowingInEveryDirectionKeepsEveryTileInItsCell) {
  BoardState state;
  std::vector<BoardCell> cells;
  for (int step = 0; step < 60; ++step) {
    const int sign = step % 2 == 0 ? 1 : -1;
    const BoardCell cell{sign * step / 2, sign * (step % 7) * 3, -sign * step};
    ASSERT_EQ(state.Add({cell, step, TileType::Simple}), step);
    cells.push_back(cell);
    for (size_t id = 0; id < cells.size(); ++id) ASSERT_EQ(state.TileAt(cells[id]), static_cast<int>(id)) << "step " << step;
  }
  EXPECT_EQ(state.TileAt({1000, 0, 0}), -1);
  EXPECT_EQ(state.Count(), 60);
}

// Room to spare is left out where it would not fit; what does not fit even so is refused.
TEST(BoardStateTest, AWideBoardGrowsWithoutRoomToSpareUpToTheLimit) {
  BoardState state({At(0, 0, 0), At(4000, 0, 0), At(0, 130, 0)});
  // With as much room again above, 140 layers would not fit; without it they do.
  EXPECT_NO_THROW(state.Add(At(0, 140, 0)));
  EXPECT_EQ(state.TileAt(At(0, 140, 0).cell), 3);
  EXPECT_EQ(state.TileAt(At(4000, 0, 0).cell), 1);
  EXPECT_THROW(state.Add(At(0, 150, 0)), std::length_error);
  EXPECT_EQ(state.Count(), 4) << "a refused tile leaves the state as it was";
  EXPECT_EQ(state.TileAt(At(0, 130, 0).cell), 2);
}

// A reshuffle moves every tile to another's cell at once: the set of cells stays, the rule
// follows the faces to their new cells.
TEST(BoardStateTest, MovesTakeEachOthersCellsAtOnce) {
  BoardState state({At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 1), At(3, 0, 0, 2)});
  const std::vector<std::pair<int, BoardCell>> rotate = {
      {0, At(1, 0, 0).cell}, {1, At(2, 0, 0).cell}, {2, At(3, 0, 0).cell}, {3, At(0, 0, 0).cell}};
  state.Move(rotate);
  EXPECT_EQ(state.TileAt(At(0, 0, 0).cell), 3);
  EXPECT_EQ(state.TileAt(At(3, 0, 0).cell), 2);
  // Faces 2 (id 3) and 1 (id 2) are on the free ends now.
  EXPECT_TRUE(state.IsFree(3));
  EXPECT_TRUE(state.IsFree(2));
  EXPECT_FALSE(state.IsFree(0));
  EXPECT_EQ(state.Pairs(), (std::vector<BoardPair>{}));

  // Refused before anything moves: two into one cell, into a cell kept by an unmoved tile.
  const BoardState before = state;
  const std::vector<std::pair<int, BoardCell>> clash = {{0, At(9, 0, 0).cell}, {1, At(9, 0, 0).cell}};
  EXPECT_THROW(state.Move(clash), std::invalid_argument);
  const std::vector<std::pair<int, BoardCell>> taken = {{0, At(0, 0, 0).cell}};
  EXPECT_THROW(state.Move(taken), std::invalid_argument);
  for (int id = 0; id < 4; ++id) EXPECT_EQ(state.At(id).cell, before.At(id).cell);
}

// A column shift: the middle column of a row of three rises a layer, and the row's ends are
// no longer what blocks it; moving far out grows the grid.
TEST(BoardStateTest, ColumnShiftChangesWhatBlocks) {
  BoardState state({At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 3), At(1, 1, 0, 4)});
  ASSERT_FALSE(state.IsFree(1));
  const std::vector<std::pair<int, BoardCell>> up = {{1, At(1, 1, 0).cell}, {3, At(1, 2, 0).cell}};
  state.Move(up);
  EXPECT_TRUE(state.IsFree(1));
  const std::vector<std::pair<int, BoardCell>> far = {{0, At(500, 0, 400).cell}};
  state.Move(far);
  EXPECT_EQ(state.TileAt(At(500, 0, 400).cell), 0);
  EXPECT_TRUE(state.IsFree(0));
  EXPECT_TRUE(state.IsFree(2));
}

TEST(BoardStateTest, SetFaceChangesWhatMatches) {
  BoardState state({At(0, 0, 0, 1), At(2, 0, 0, 2), At(4, 0, 0, 3)});
  EXPECT_FALSE(state.HasPosibleMatchPairs());
  state.SetFace(1, 1, TileType::Simple);
  EXPECT_EQ(state.Pairs(), (std::vector<BoardPair>{{0, 1}}));
  state.SetFace(0, 1, TileType::SpecialWild);
  state.SetFace(1, 1, TileType::SpecialWild);
  EXPECT_EQ(state.Pairs(), (std::vector<BoardPair>{{0, 1}}));
}

}  // namespace
}  // namespace Velonti::Mosaro
