/*
 * Builds a level in the workshop, takes its state as a value and destroys the board again; each
 * such value goes to the solver, and the outcomes are added up in one report.
 */
#include "board/LevelDeals.h"

#include <algorithm>
#include <memory>

#include "board/TilesBuilder.h"
#include "board/TilesGroup.h"

namespace Velonti::Mosaro {

BoardState DealLevel(LevelWorkshop& workshop, const Xml::Level& level, bool collection) {
  std::unique_ptr<TilesGroup> board = workshop.Build(level, collection);
  BoardState state = board->State();
  // Worked out before Destroy, while the tiles still exist: a board with 72 tiles but only 71 in
  // its state is not whole and ends in the throw below.
  const bool whole = board->HasGrid() && state.Count() == static_cast<int>(board->Tiles.size());
  board->Destroy();
  if (!whole) throw LevelBuildError(TilesBuilder::LevelName(level) + ": the tiles are not on one grid");
  return state;
}

LevelDealsReport SolveLevelDeals(LevelWorkshop& workshop, const Xml::Level& level, int deals, bool collection,
                                 const BoardSolver& solver) {
  LevelDealsReport report;
  // Every pass builds the level anew, so the shuffle can differ each time; with 0 deals the report
  // stays all zeros.
  for (int deal = 0; deal < deals; ++deal) {
    const SolverResult result = solver.Solve(DealLevel(workshop, level, collection));
    ++report.deals;
    report.nodes += result.nodes;
    report.maxNodes = std::max(report.maxNodes, result.nodes);
    switch (result.outcome) {
      case SolverOutcome::Solvable: ++report.solvable; break;
      case SolverOutcome::Unsolvable: ++report.stuck; break;
      case SolverOutcome::Unknown: ++report.unknown; break;
    }
  }
  return report;
}

}  // namespace Velonti::Mosaro
