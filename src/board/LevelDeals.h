#pragma once
// How often a level can be cleared without a reshuffle: the level is dealt a number of times
// with the builder's own shuffle, and the solver asked about every deal. For the content
// authors' level check and the solver's benchmark.
//
//   LevelWorkshop workshop(contentDir, seed);
//   const LevelDealsReport report = SolveLevelDeals(workshop, level, 20, false, BoardSolver());
#include <cstdint>

#include "board/BoardSolver.h"
#include "board/BoardState.h"
#include "board/LevelWorkshop.h"
#include "board/Xml/Level.h"

namespace Velonti::Mosaro {

struct LevelDealsReport {
  int deals = 0;
  int solvable = 0;  // cleared without a reshuffle
  int stuck = 0;     // every way of playing ends without a pair
  int unknown = 0;   // the solver's budget ran out
  uint64_t nodes = 0;     // search nodes over all deals
  uint64_t maxNodes = 0;  // the most one deal took
};

// One deal of the level as the game builds it, as a value. Throws LevelBuildError when the
// level cannot be built.
BoardState DealLevel(LevelWorkshop& workshop, const Xml::Level& level, bool collection);

// `deals` deals of the level, each solved. Throws LevelBuildError when the level cannot be built.
LevelDealsReport SolveLevelDeals(LevelWorkshop& workshop, const Xml::Level& level, int deals, bool collection,
                                 const BoardSolver& solver);

}  // namespace Velonti::Mosaro
