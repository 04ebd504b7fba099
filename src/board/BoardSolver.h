#pragma once
// Whether a board can be cleared without a reshuffle: a depth-first search over BoardState that
// remembers the states it found to be dead ends, takes safe moves without branching (a face
// whose remaining tiles are all free goes at once: taking tiles only ever frees others), and
// tries the most constrained pairs first (the faces with the fewest free choices, then the
// pairs that free the most tiles). A node budget bounds it, so it always answers: solvable with
// a solution, unsolvable, or unknown within the budget.
//
//   const SolverResult result = BoardSolver().Solve(board.State());
//   if (result.outcome == SolverOutcome::Solvable) first = result.solution.front();
//
// Special tiles count as plain pairs of their kind here: what their effects add is left out.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardState.h"

namespace Velonti::Mosaro {

enum class SolverOutcome { Solvable, Unsolvable, Unknown };

// "solvable", "unsolvable", "unknown".
const char* SolverOutcomeName(SolverOutcome outcome);

struct SolverResult {
  SolverOutcome outcome = SolverOutcome::Unknown;
  std::vector<BoardPair> solution;  // when solvable: every pair, in order, to the empty board
  uint64_t nodes = 0;               // search nodes used
};

class BoardSolver {
 public:
  static constexpr uint64_t kDefaultNodeBudget = 20000;

  explicit BoardSolver(uint64_t nodeBudget = kDefaultNodeBudget) : budget_(nodeBudget) {}

  SolverResult Solve(const BoardState& state) const;

  // A free pair to take next: one after which the board can still be cleared; when the solver
  // finds none (stuck ahead, or out of budget), the first free pair; none without free pairs.
  std::optional<BoardPair> Hint(const BoardState& state) const;

 private:
  uint64_t budget_;
};

}  // namespace Velonti::Mosaro
