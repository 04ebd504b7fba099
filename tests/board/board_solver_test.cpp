// The solver, without an engine: on small random boards it agrees with an exhaustive search,
// its solutions replay by the rules, its hint keeps a clearable board clearable, and a budget
// too small makes it say it does not know.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "board/BoardSolver.h"
#include "board/BoardState.h"

namespace Velonti::Mosaro {
namespace {

// Every order of every free pair: can the board be emptied? (Sets of tiles found not to be
// clearable are remembered, so that the search stays quick.)
bool Clearable(const BoardState& state, std::set<uint64_t>& dead) {
  if (state.Empty()) return true;
  if (dead.count(state.Key())) return false;
  for (const BoardPair& pair : state.Pairs()) {
    if (Clearable(state.Apply(pair), dead)) return true;
  }
  dead.insert(state.Key());
  return false;
}

bool Clearable(const BoardState& state) {
  std::set<uint64_t> dead;
  return Clearable(state, dead);
}

// A small random board: one layer (now and then two) of up to 3 x 5 cells, mostly full, faces
// dealt in pairs from a few values.
BoardState RandomBoard(std::mt19937& rng) {
  auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<BoardCell> cells;
  const int layers = draw(0, 4) == 0 ? 2 : 1, rows = draw(2, 3), columns = draw(3, 5);
  for (int l = 0; l < layers; ++l) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (draw(0, 6) > 0) cells.push_back({l, r, c});
      }
    }
  }
  if (cells.size() % 2 != 0) cells.pop_back();
  std::shuffle(cells.begin(), cells.end(), rng);
  const int faces = draw(3, 6);
  std::vector<BoardTile> tiles;
  for (size_t i = 0; i + 1 < cells.size(); i += 2) {
    const int face = draw(0, faces - 1);
    tiles.push_back({cells[i], face});
    tiles.push_back({cells[i + 1], face});
  }
  return BoardState(tiles);
}

// The solution takes free matching pairs, one after another, to the empty board.
void ExpectReplays(BoardState state, const std::vector<BoardPair>& solution) {
  for (const BoardPair& pair : solution) {
    ASSERT_TRUE(state.IsFree(pair.first) && state.IsFree(pair.second));
    ASSERT_TRUE(BoardState::Matches(state.At(pair.first), state.At(pair.second)));
    state = state.Apply(pair);
  }
  EXPECT_TRUE(state.Empty());
}

TEST(BoardSolverTest, AgreesWithAnExhaustiveSearchOnRandomBoards) {
  std::mt19937 rng(7);
  int solvable = 0, unsolvable = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const BoardState state = RandomBoard(rng);
    const SolverResult result = BoardSolver().Solve(state);
    ASSERT_NE(result.outcome, SolverOutcome::Unknown);
    const bool clearable = Clearable(state);
    ASSERT_EQ(result.outcome == SolverOutcome::Solvable, clearable);
    if (clearable) {
      ++solvable;
      ExpectReplays(state, result.solution);
    } else {
      ++unsolvable;
      EXPECT_TRUE(result.solution.empty());
    }
  }
  // The boards drawn are of both kinds.
  EXPECT_GT(solvable, 20);
  EXPECT_GT(unsolvable, 10);
}

TEST(BoardSolverTest, HintKeepsAClearableBoardClearable) {
  std::mt19937 rng(11);
  int traps = 0;
  for (int round = 0; round < 400; ++round) {
    const BoardState state = RandomBoard(rng);
    if (!Clearable(state)) continue;
    bool trap = false;
    for (const BoardPair& pair : state.Pairs()) trap = trap || !Clearable(state.Apply(pair));
    if (!trap) continue;
    ++traps;
    const auto hint = BoardSolver().Hint(state);
    ASSERT_TRUE(hint.has_value());
    EXPECT_TRUE(Clearable(state.Apply(*hint))) << "round " << round;
  }
  EXPECT_GT(traps, 3) << "boards where one free pair leads to a dead end";
}

TEST(BoardSolverTest, AnswersAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<BoardTile> tiles;
    SolverOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"empty board", {}, SolverOutcome::Solvable},
      {"a face with an odd count", {{{0, 0, 0}, 1}, {{0, 0, 2}, 1}, {{0, 0, 4}, 1}}, SolverOutcome::Unsolvable},
      {"stuck at once: row A B A B", {{{0, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, 2}, 1}, {{0, 0, 3}, 2}},
       SolverOutcome::Unsolvable},
      {"row A B B A", {{{0, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, 2}, 2}, {{0, 0, 3}, 1}}, SolverOutcome::Solvable},
      {"time tiles of any value pair up",
       {{{0, 0, 0}, 3, TileType::SpecialTime}, {{0, 0, 2}, 8, TileType::SpecialTime}}, SolverOutcome::Solvable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardState state(c.tiles);
    const SolverResult result = BoardSolver().Solve(state);
    EXPECT_EQ(result.outcome, c.outcome);
    if (result.outcome == SolverOutcome::Solvable) ExpectReplays(state, result.solution);
  }
  EXPECT_FALSE(BoardSolver().Hint(BoardState({{{0, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, 2}, 3}})).has_value());
  // Stuck ahead, but a pair is free: the hint still shows one.
  const BoardState doomed({{{0, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, 2}, 1}, {{0, 0, 3}, 2}, {{0, 3, 0}, 4}, {{0, 3, 2}, 4}});
  EXPECT_EQ(BoardSolver().Hint(doomed), (BoardPair{4, 5}));
}

TEST(BoardSolverTest, ASmallBudgetGivesUnknown) {
  std::mt19937 rng(3);
  int unknown = 0;
  for (int round = 0; round < 200; ++round) {
    const BoardState state = RandomBoard(rng);
    const SolverResult result = BoardSolver(1).Solve(state);
    EXPECT_LE(result.nodes, 1u);
    if (result.outcome == SolverOutcome::Unknown) {
      ++unknown;
      EXPECT_TRUE(result.solution.empty());
      // With room to search, it knows.
      EXPECT_NE(BoardSolver().Solve(state).outcome, SolverOutcome::Unknown);
    } else if (result.outcome == SolverOutcome::Solvable) {
      ExpectReplays(state, result.solution);
    }
  }
  EXPECT_GT(unknown, 0);
}

}  // namespace
}  // namespace Velonti::Mosaro
