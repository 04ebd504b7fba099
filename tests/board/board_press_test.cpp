// The press table on the board's value, without an engine: what a press does to the selection
// (select, move the selection, refuse a blocked tile, refuse a pair with a blocked tile, match),
// the special kinds' match rule, and presses after the tiles moved (a column shift).
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "board/BoardPress.h"

// A namespace of its own: the test files are compiled together.
namespace Velonti::Mosaro::board_press_test {
namespace {

BoardTile At(int c, int l, int r, int value, TileType kind = TileType::Simple) { return {BoardCell{l, r, c}, value, kind}; }

// Ids by name. A row of three (0 1 2, the middle one blocked), lone tiles apart from it.
enum Id : int { End1, Middle1, End2, Lone1, Lone2, Time1, Time2, Wild, GemReplacement1, Gone };
BoardState Board() {
  BoardState state({
      At(0, 0, 0, 1), At(1, 0, 0, 1), At(2, 0, 0, 2),  // the row
      At(5, 0, 0, 1), At(7, 0, 0, 2),                  // lone plain tiles
      At(9, 0, 0, 100, TileType::SpecialTime), At(11, 0, 0, 100, TileType::SpecialTime),
      At(13, 0, 0, 101, TileType::SpecialWild),
      At(15, 0, 0, 1, TileType::SpecialGemReplaced),
      At(17, 0, 0, 3),
  });
  state.Remove(Gone);
  return state;
}

TEST(BoardPressTest, PressTable) {
  using O = PressOutcome;
  struct Case {
    const char* name;
    BoardSelection before;
    int pressed;
    O outcome;
    BoardSelection after;
    bool unlight;
    bool stuckCheck;
    bool interactionBlocked = false;
  };
  const Case cases[] = {
      {"a blocked tile, nothing selected", {}, Middle1, O::Refused, {}, false, false},
      {"a free tile, nothing selected", {}, End1, O::Selected, {End1, true}, false, true},
      {"the selected tile again", {End1, true}, End1, O::Selected, {End1, true}, true, true},
      {"another face", {End1, true}, Lone2, O::Selected, {Lone2, true}, true, true},
      {"a blocked tile of another face", {Lone2, true}, Middle1, O::SelectedRefused, {Middle1, false}, true, false},
      {"a blocked tile of the face", {Lone1, true}, Middle1, O::PairRefused, {}, true, true},
      {"the face while a blocked tile is selected", {Middle1, false}, Lone1, O::PairRefused, {}, true, true},
      {"the pair", {End1, true}, Lone1, O::Matched, {}, false, true},
      {"two time tiles", {Time1, true}, Time2, O::Matched, {}, false, true},
      {"a time tile and a wild tile", {Time1, true}, Wild, O::Selected, {Wild, true}, true, true},
      {"a gem replacement matches its face", {GemReplacement1, true}, Lone1, O::Matched, {}, false, true},
      {"interaction blocked", {End1, true}, Lone1, O::Ignored, {End1, true}, false, false, true},
      {"a tile no longer in play", {End1, true}, Gone, O::Ignored, {End1, true}, false, false},
      {"a selection no longer in play counts as none", {Gone, true}, Lone1, O::Selected, {Lone1, true}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardState state = Board();
    BoardSelection selection = c.before;
    const int countBefore = state.Count();
    const BoardPressResult result = PressTile(state, selection, c.pressed, c.interactionBlocked);
    EXPECT_EQ(result.decision.outcome, c.outcome);
    EXPECT_EQ(selection, c.after);
    EXPECT_EQ(result.decision.unlightSelected, c.unlight);
    EXPECT_EQ(result.decision.checkStuck, c.stuckCheck);
    if (c.outcome == O::Matched) {
      EXPECT_EQ(result.matched, (BoardPair{c.before.selected, c.pressed}));
      EXPECT_EQ(state.Count(), countBefore - 2);
      EXPECT_FALSE(state.Has(c.before.selected));
      EXPECT_FALSE(state.Has(c.pressed));
    } else {
      EXPECT_EQ(state.Count(), countBefore) << "nothing leaves the board";
    }
  }
}

// A match frees its neighbours: the middle of the row, refused before, can be taken after its
// end has gone; the last pair leaves an empty board that reports pairs (nothing to reshuffle).
TEST(BoardPressTest, AMatchFreesTheTileBesideIt) {
  BoardState state({At(0, 0, 0, 1), At(1, 0, 0, 2), At(2, 0, 0, 3), At(5, 0, 0, 1), At(7, 0, 0, 2), At(9, 0, 0, 3)});
  BoardSelection selection;
  EXPECT_EQ(PressTile(state, selection, 1, false).decision.outcome, PressOutcome::Refused);
  PressTile(state, selection, 0);
  EXPECT_EQ(PressTile(state, selection, 3).decision.outcome, PressOutcome::Matched);
  EXPECT_EQ(PressTile(state, selection, 1).decision.outcome, PressOutcome::Selected) << "its left neighbour is gone";
  EXPECT_EQ(PressTile(state, selection, 4).decision.outcome, PressOutcome::Matched);
  PressTile(state, selection, 2);
  EXPECT_EQ(PressTile(state, selection, 5).decision.outcome, PressOutcome::Matched);
  EXPECT_TRUE(state.Empty());
  EXPECT_TRUE(state.HasPosibleMatchPairs());
}

// Columns that move between presses (the phase shift): a selected tile that a shift blocks
// refuses its pair; a tile a shift frees can be matched.
TEST(BoardPressTest, PressesAfterAColumnShift) {
  // Row of three 0 1 2 in layer 0; 3 and 4 match 0 and 1.
  const auto board = [] {
    return BoardState({At(1, 0, 0, 1), At(2, 0, 0, 2), At(3, 0, 0, 3), At(6, 0, 0, 1), At(8, 0, 0, 2), At(10, 0, 0, 4)});
  };
  {
    SCOPED_TRACE("the shift blocks the selection");
    BoardState state = board();
    BoardSelection selection;
    ASSERT_EQ(PressTile(state, selection, 0).decision.outcome, PressOutcome::Selected);
    const std::vector<std::pair<int, BoardCell>> shift = {{5, BoardCell{0, 0, 0}}};  // into the cell left of 0
    state.Move(shift);
    EXPECT_EQ(PressTile(state, selection, 3).decision.outcome, PressOutcome::PairRefused);
    EXPECT_EQ(selection, BoardSelection{});
  }
  {
    SCOPED_TRACE("the shift frees the middle");
    BoardState state = board();
    BoardSelection selection;
    EXPECT_EQ(PressTile(state, selection, 1).decision.outcome, PressOutcome::Refused);
    const std::vector<std::pair<int, BoardCell>> shift = {{2, BoardCell{1, 0, 3}}};  // its right end a layer up
    state.Move(shift);
    ASSERT_EQ(PressTile(state, selection, 1).decision.outcome, PressOutcome::Selected);
    EXPECT_EQ(PressTile(state, selection, 4).decision.outcome, PressOutcome::Matched);
  }
}

// The decision alone: the facts that do not count for an outcome do not change it.
TEST(BoardPressTest, TheDecisionAsksTheSelectedTileOnlyForAMatch) {
  for (const bool selectedFree : {false, true}) {
    PressFacts facts;
    facts.hasSelection = true;
    facts.pressedFree = true;
    facts.selectedFree = selectedFree;
    EXPECT_EQ(DecidePress(facts).outcome, PressOutcome::Selected) << "another face";
    facts.pressedIsSelected = facts.matchesSelected = true;
    EXPECT_EQ(DecidePress(facts).outcome, PressOutcome::Selected) << "the selected tile again";
    facts.pressedIsSelected = false;
    EXPECT_EQ(DecidePress(facts).outcome, selectedFree ? PressOutcome::Matched : PressOutcome::PairRefused);
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::board_press_test
