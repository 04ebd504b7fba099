// The rule book of the board: the free-tile rule (with a property test of the sphere-and-box
// form against the grid form), possible pairs, the press-handling state machine, forced matches,
// removal, replacement, columns, discarding the board and the board queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/TilesBlockerProcessor.h"
#include "board/TilesGroupExtension.h"
#include "BoardFixture.h"

namespace Velonti::Mosaro {
namespace {

using platform::log::Level;
using testsupport::TileCell;

// The fixture turns the board's notifications into strings in one shared list, so a test can
// compare what was raised and in which order. Tests build their board with Board(), which hooks up
// the recording; a board made by MakeBoard alone would leave the list silent.
class BoardRulesTest : public testsupport::BoardTest {
 protected:
  // The list is emptied after the new board is built and before the subscriptions are made, so a
  // test that calls this repeatedly starts each board with an empty record. The returned reference
  // is to the same board the fixture holds as `board`.
  TilesGroup& Board(const std::vector<TileCell>& cells) {
    TilesGroup& made = MakeBoard(cells);
    events.clear();
    // A cleared selection arrives as a null tile and is written as "selection:none", which keeps
    // the handler from dereferencing it.
    made.OnSelectionChanged.Subscribe(
        [this](Tile* tile) { events.push_back("selection:" + (tile ? tile->Object().Name() : std::string("none"))); });
    made.OnTilesMatched.Subscribe([this](const TilesMatchInfo& info) {
      // The suffix separates a match made by presses from one made through ForceMatchPair:
      // "matched:A+F:manual" against "matched:B+C:forced". The order of the names is the order of
      // FirstTile and SecondTile, so the tile selected first comes first.
      events.push_back("matched:" + info.FirstTile->Object().Name() + "+" + info.SecondTile->Object().Name() +
                       (info.ManualMatch ? ":manual" : ":forced"));
    });
    made.OnBlockedTilesMatch.Subscribe([this] { events.push_back("blocked-match"); });
    made.OnTilesEmptyAction.Subscribe([this] { events.push_back("empty"); });
    made.OnHighlightingChanged.Subscribe(
        [this](Tile& tile, bool on) { events.push_back("highlighting:" + tile.Object().Name() + (on ? ":on" : ":off")); });
    // A plain assignable callback rather than an event: it holds one handler, and a test can set
    // it to nullptr to play a board that has nobody to ask.
    made.ReshuffleRequest = [this] { events.push_back("reshuffle"); };
    return made;
  }

  // How often each tile was shaken.
  std::map<std::string, int> Shakes() {
    // Counts come from the trigger history of the tiles still on the board. A tile that has left
    // is not counted, and one that did not shake has no entry, so a quiet board compares equal to
    // an empty map.
    std::map<std::string, int> shakes;
    for (const auto& handle : board->Tiles) {
      if (!handle) continue;
      for (const auto& trigger : handle->GetAnimationController()->TriggerHistory()) {
        if (trigger == "shake") ++shakes[handle->Object().Name()];
      }
    }
    return shakes;
  }

  // Keeps the order of the input, since the query tests check order as well as membership. Null
  // pointers are not expected here.
  std::vector<std::string> Names(const std::vector<Tile*>& tiles) {
    std::vector<std::string> names;
    for (Tile* tile : tiles) names.push_back(tile->Object().Name());
    return names;
  }

  std::vector<std::string> events;
};

// ---------------------------------------------------------------------------------------------
// The free-tile rule.

struct FreeCase {
  const char* name;
  // Each cell reads column, layer, row, value, name; fields left out take their defaults. {1, 0,
  // 1, 0, "T"} is column 1, layer 0, row 1, value 0.
  std::vector<TileCell> cells;  // the subject is named "T"
  bool blocked;
};

TEST_F(BoardRulesTest, FreeTileRule) {
  // A tile is blocked when both neighbours along one axis are present in its own layer: left and
  // right, or front and behind. One neighbour on each axis is not enough, so T at (1, 1) with
  // neighbours at (0, 1) and (1, 2) stays free. Tiles above, below, on the diagonals or two units
  // away do not count.
  const std::vector<FreeCase> cases = {
      {"alone", {{1, 0, 1, 0, "T"}}, false},
      {"left and right", {{1, 0, 1, 0, "T"}, {0, 0, 1}, {2, 0, 1}}, true},
      {"front and behind", {{1, 0, 1, 0, "T"}, {1, 0, 0}, {1, 0, 2}}, true},
      {"left and front only", {{1, 0, 1, 0, "T"}, {0, 0, 1}, {1, 0, 2}}, false},
      {"one on each side but a side open on each axis",
       {{1, 0, 1, 0, "T"}, {0, 0, 1}, {1, 0, 0}},
       false},
      {"covered from above", {{1, 0, 1, 0, "T"}, {1, 1, 1}}, false},
      {"neighbours only in the layer above", {{1, 0, 1, 0, "T"}, {0, 1, 1}, {2, 1, 1}}, false},
      {"neighbours only in the layer below", {{1, 1, 1, 0, "T"}, {0, 0, 1}, {2, 0, 1}, {1, 0, 1}}, false},
      {"all four diagonals", {{1, 0, 1, 0, "T"}, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}}, false},
      {"two units away", {{2, 0, 2, 0, "T"}, {0, 0, 2}, {4, 0, 2}}, false},
      {"surrounded", {{1, 0, 1, 0, "T"}, {0, 0, 1}, {2, 0, 1}, {1, 0, 0}, {1, 0, 2}}, true},
      {"middle of a row of three", {{0, 0, 0}, {1, 0, 0, 0, "T"}, {2, 0, 0}}, true},
      {"end of a row of three", {{0, 0, 0, 0, "T"}, {1, 0, 0}, {2, 0, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.cells);
    // The tile's own answer and the processor's are both checked, because callers use either and
    // the two must not drift apart.
    EXPECT_EQ(T("T").IsBlocked(), c.blocked);
    EXPECT_EQ(TilesBlockerProcessor::IsTileBlocked(T("T")), c.blocked);
  }
}

TEST_F(BoardRulesTest, ExplodingTilesCountAsAbsent) {
  Board({{0, 0, 0, 1, "L"}, {1, 0, 0, 0, "T"}, {2, 0, 0, 1, "R"}});
  ASSERT_TRUE(T("T").IsBlocked());
  // Losing one side is enough to free T, although R stays. The check follows at once, with no step
  // of the scene between, so the tile must count as gone from the moment it explodes and not when
  // its animation ends.
  T("L").Explode(5.0f);
  EXPECT_FALSE(T("T").IsBlocked());
}

// The sphere-and-box rule agrees with the grid form on random boards, whatever way they turn.
TEST_F(BoardRulesTest, SphereRuleAgreesWithTheGridRuleOnRandomTurnedBoards) {
  // The seed drives the size, fill, values, explosions and turns of one board, and the trace
  // prints it, so a failing board can be built again.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int columns = draw(1, 8), rows = draw(1, 8), layers = draw(1, 4);
    const float fill = std::uniform_real_distribution<float>(0.3f, 0.95f)(rng);
    // The test's own model of which cells are filled. The expected answer is computed from this
    // set alone, independent of both forms of the rule under test.
    std::set<std::tuple<int, int, int>> occupied;
    std::vector<TileCell> cells;
    for (int l = 0; l < layers; ++l) {
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          // `fill` is the chance that a cell gets a tile, between 30 and 95 percent, so the boards
          // range from sparse to nearly packed.
          if (std::uniform_real_distribution<float>(0.0f, 1.0f)(rng) >= fill) continue;
          occupied.insert({c, l, r});
          cells.push_back({c, l, r, draw(0, 9)});
        }
      }
    }
    Board(cells);
    // A few tiles are exploding: they count as absent.
    for (const TileCell& cell : cells) {
      // One draw in ten picks the tile. Cells without a given name are looked up as
      // "column,layer,row", for instance "3,0,2".
      if (draw(0, 9) == 0) {
        const std::string name = std::to_string(cell.column) + "," + std::to_string(cell.layer) + "," +
                                 std::to_string(cell.row);
        T(name).Explode(100.0f);
        // The model must forget the tile as well, or the expected answer would still count it as a
        // neighbour.
        occupied.erase({cell.column, cell.layer, cell.row});
      }
    }
    auto has = [&](int c, int l, int r) { return occupied.count({c, l, r}) > 0; };

    // A turn of 0, 90, 180 or 270 degrees about the vertical axis, which keeps the board's axes
    // lined up with those of the world.
    const glm::quat quarterTurns = glm::angleAxis(glm::radians(90.0f * static_cast<float>(draw(0, 3))), glm::vec3(0, 1, 0));
    // The small offset keeps the axis from having zero length when all three draws are 0;
    // normalizing a zero vector would give NaN and spoil the rotation.
    const glm::vec3 axis = glm::normalize(glm::vec3(draw(-100, 100), draw(-100, 100), draw(-100, 100)) + glm::vec3(0.01f));
    const glm::quat arbitrary = glm::angleAxis(glm::radians(static_cast<float>(draw(0, 359))), axis);
    // Each board is checked twice: upright after a quarter turn, then tilted about an arbitrary
    // axis on top of it. The second case fails if the scene query assumes that the neighbours lie
    // along world axes.
    for (const glm::quat& rotation : {quarterTurns, arbitrary * quarterTurns}) {
      root->SetLocalRotation(rotation);
      // The factor puts the root at fractional positions, such as 7 * 0.37 = 2.59, so the rule
      // cannot lean on tiles having whole-number world coordinates.
      root->SetLocalPosition(glm::vec3(draw(-50, 50), draw(-5, 5), draw(-50, 50)) * 0.37f);
      for (const auto& handle : board->Tiles) {
        // Local positions are unaffected by the turn and shift of the root, so they still give
        // column, layer and row as x, y and z. The casts truncate, which is right only because
        // resting tiles sit on whole numbers.
        const glm::vec3 local = handle->Object().LocalPosition();
        const int c = static_cast<int>(local.x), l = static_cast<int>(local.y), r = static_cast<int>(local.z);
        // The expected answer in grid form: both neighbours along the columns, or both along the
        // rows, in the same layer. A cell outside the board is simply not in the set and counts as
        // open.
        const bool grid = (has(c - 1, l, r) && has(c + 1, l, r)) || (has(c, l, r - 1) && has(c, l, r + 1));
        // The board answers from its state; the sphere-and-box query over the turned scene.
        ASSERT_TRUE(board->IsOnGrid(*handle));
        ASSERT_EQ(handle->IsBlocked(), grid) << "tile " << handle->Object().Name() << " of " << columns << "x"
                                             << rows << "x" << layers;
        ASSERT_EQ(TilesBlockerProcessor::IsTileBlocked(*handle, Engine().Physics()), grid)
            << "tile " << handle->Object().Name() << " of " << columns << "x" << rows << "x" << layers;
      }
      ASSERT_TRUE(board->StateInStep());
      // Exploded tiles must have left the state and the tile list alike; if one of the two kept
      // them, the counts would differ.
      ASSERT_EQ(board->State().Count(), static_cast<int>(board->Tiles.size()));
    }
    // The root outlives the board, so it is put back to no rotation (glm takes w first) and the
    // origin before the next seed builds under it.
    root->SetLocalRotation(glm::quat(1, 0, 0, 0));
    root->SetLocalPosition(glm::vec3(0.0f));
  }
}

// A tile away from its cell (in flight) is asked of the scene; back in its cell, of the state.
TEST_F(BoardRulesTest, TileOffItsCellIsAskedOfTheScene) {
  Board({{0, 0, 0, 1, "L"}, {1, 0, 0, 2, "T"}, {2, 0, 0, 1, "R"}});
  ASSERT_TRUE(board->IsOnGrid(T("T")));
  ASSERT_TRUE(T("T").IsBlocked());
  // Lifted half a unit: off the grid, and the row's ends are no longer beside it in the scene.
  T("T").Object().SetLocalPosition({1.0f, 0.5f, 0.0f});
  EXPECT_FALSE(board->IsOnGrid(T("T")));
  // StateInStep speaks for the whole board: one tile off its cell is enough to make it false, even
  // though the others have not moved.
  EXPECT_FALSE(board->StateInStep());
  EXPECT_FALSE(T("T").IsBlocked());
  // The pair at the ends is free either way.
  EXPECT_TRUE(TilesBlockerProcessor::HasPosibleMatchPairs(*board));
  T("T").Object().SetLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(T("T").IsBlocked());
  EXPECT_TRUE(board->StateInStep());
}

// Whether the state answers for the whole board is kept up to date as things happen (the board
// does not look at every tile when asked): after each of many random changes it agrees with an
// answer made from scratch.
TEST_F(BoardRulesTest, TheStateAnswersExactlyWhileEveryTileRestsInItsCell) {
  // The slow reference answer. The state may speak for the board only if there is a grid, the
  // counts agree, and each handle is alive, not reserved by a special effect, and resting on the
  // grid. The count check catches a tile known to one side and missing from the other.
  const auto fromScratch = [this] {
    if (!board->HasGrid() || board->State().Count() != static_cast<int>(board->Tiles.size())) return false;
    for (const auto& handle : board->Tiles) {
      const Tile* tile = handle.Get();
      if (!tile || tile->IsReservedBySpecial || !board->IsOnGrid(*tile)) return false;
    }
    return true;
  };
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<TileCell> cells;
    for (int l = 0; l < 2; ++l) {
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) cells.push_back({c, l, r, draw(0, 5)});
      }
    }
    Board(cells);
    platform::SceneObject& aside = World().CreateObject("Aside");
    TilesGroup other(styleSet, prepared, &Engine().Physics());
    // Names the latest change for the failure message. A step that changes nothing leaves the
    // previous name standing.
    std::string last;
    int inStep = 0;
    for (int step = 0; step < 160; ++step) {
      std::vector<Tile*> live;
      for (const auto& handle : board->Tiles) {
        if (Tile* tile = handle.Get()) live.push_back(tile);
      }
      // With no live tile the draw below would get the range 0 to -1, which the distribution does
      // not allow.
      if (live.empty()) break;
      Tile& tile = *live[static_cast<size_t>(draw(0, static_cast<int>(live.size()) - 1))];
      platform::SceneObject& object = tile.Object();
      const int id = board->StateId(tile);
      if (id < 0) continue;  // gone from the state: what it does no longer matters to the board
      // The resting place comes from the state's cell, not from where the object is now. A tile
      // lifted earlier can therefore be put back, and after a reshuffle or a dropped grid the
      // target follows the state.
      const glm::vec3 cell = board->CellPosition(board->State().At(id).cell);
      // Thirteen equally likely draws; 0 and 1 both lift, so lifting is twice as likely as any
      // other single change.
      switch (draw(0, 12)) {
        case 0: case 1: last = "lifted"; object.SetLocalPosition(cell + glm::vec3(0.0f, 0.4f, 0.0f)); break;
        case 2: last = "put back"; object.SetLocalPosition(cell); break;
        // Undoes the reversible changes on each tile the state still holds: parent, position and
        // reservation. A single tile out of place puts the board out of step, so without this step
        // the board would rarely come back and the true answer would hardly be tested.
        case 3:
          last = "put back with every other tile";
          for (Tile* t : live) {
            if (const int at = board->StateId(*t); at >= 0) {
              t->Object().SetParent(root, false);
              t->Object().SetLocalPosition(board->CellPosition(board->State().At(at).cell));
              t->IsReservedBySpecial = false;
            }
          }
          break;
        case 4: last = "reparented"; object.SetParent(&aside, true); break;
        case 5: last = "parent again"; object.SetParent(root, false); object.SetLocalPosition(cell); break;
        case 6: last = "held"; tile.IsReservedBySpecial = true; break;
        case 7: last = "let go"; tile.IsReservedBySpecial = false; break;
        case 8: last = "exploded"; tile.Explode(100.0f); break;
        case 9: {
          last = "replaced";
          // The step number makes the name unique, since several replacements can happen on one
          // board.
          Tile& fresh = MakeTile({9, 9, 9, draw(0, 5), "fresh" + std::to_string(step)});
          // Takes the old tile's present local position, which may be off its cell if that tile
          // was lifted before. The replacement is then off the grid too, and the board must notice
          // it.
          fresh.Object().SetLocalPosition(object.LocalPosition());
          board->ReplaceTile(tile, fresh);
          tile.OnAnimationDestroyDone();
          tile.ClearAllEvents();
          break;
        }
        case 10: {
          last = "reshuffled";
          // Targets are a shuffled list of the cells these same tiles hold in the state. It is a
          // permutation, so two tiles cannot end up with the same cell.
          std::vector<std::pair<Tile*, glm::vec3>> targets;
          std::vector<glm::vec3> places;
          // The tiles under the board's root swap cells (one elsewhere would take the board
          // off its grid).
          std::vector<Tile*> moving;
          for (Tile* t : live) {
            if (board->StateId(*t) >= 0 && t->Object().Parent() == root) {
              moving.push_back(t);
              places.push_back(board->CellPosition(board->State().At(board->StateId(*t)).cell));
            }
          }
          std::shuffle(places.begin(), places.end(), rng);
          for (size_t i = 0; i < moving.size(); ++i) targets.emplace_back(moving[i], places[i]);
          board->MoveTiles(targets);
          // MoveTiles is told the new cells before the objects are placed, so the answer is
          // compared in that gap as well as after the tiles arrive.
          ASSERT_EQ(board->StateInStep(), fromScratch()) << "step " << step << " in flight";
          for (const auto& [t, place] : targets) t->Object().SetLocalPosition(place);
          break;
        }
        case 11:
          // For good: the board is out of step from then on.
          if (step < 120) break;
          // Reached only from step 120 on, leaving the first 120 steps to changes a board can
          // recover from. One time in four the tile goes to the other board, otherwise its object
          // is destroyed.
          if (draw(0, 3) == 0) {
            last = "taken by another board";
            other.AddTile(tile);
          } else {
            last = "destroyed";
            World().Destroy(object);
            // Lets the world run a step after the destroy request, before the two answers are
            // compared.
            Step();
          }
          break;
        case 12: {
          last = "dropped with the grid";
          const glm::vec3 drop(0.0f, -2.0f, 0.0f);
          // The grid moves first and the tiles follow by the same offset. A tile lifted to 0.4
          // above a cell at height 0 ends at -1.6 above a cell at -2, so it stays off its cell,
          // while a resting tile rests again.
          board->ShiftGrid(drop);
          ASSERT_EQ(board->StateInStep(), fromScratch()) << "step " << step << " before the drop";
          for (Tile* t : live) t->Object().SetLocalPosition(t->Object().LocalPosition() + drop);
          break;
        }
      }
      ASSERT_TRUE(board->HasGrid());
      ASSERT_EQ(board->StateInStep(), fromScratch()) << "step " << step << " after the tile was " << last;
      // Two answers that were both false throughout would also agree. Counting the steps in which
      // the board was in step shows that the comparison covered the true case.
      if (board->StateInStep()) ++inStep;
    }
    EXPECT_GT(inStep, 0) << "the board was never in step";
    other.Destroy();
  }
}

// Tiles that share no grid (half a unit apart) leave the board without a state: every answer
// comes from the scene, and stays right.
TEST_F(BoardRulesTest, BoardOffAnyGridAsksTheScene) {
  Board({{0, 0, 0, 1, "L"}, {1, 0, 0, 2, "T"}, {2, 0, 0, 1, "R"}});
  Tile& stray = MakeTile({0, 0, 0, 3, "S"});
  // One and a half rows away from T: the half is what fits no common grid, and adding the tile
  // makes the board give up the grid it had.
  stray.Object().SetLocalPosition({1.0f, 0.0f, 1.5f});
  board->AddTile(stray);
  EXPECT_FALSE(board->HasGrid());
  EXPECT_TRUE(T("T").IsBlocked());
  EXPECT_FALSE(T("L").IsBlocked());
  EXPECT_FALSE(stray.IsBlocked());
}

// A special-tile replacement keeps the cell and takes the new face into the state.
TEST_F(BoardRulesTest, ReplacedTileTakesItsPlaceInTheState) {
  Board({{0, 0, 0, 1, "A"}, {2, 0, 0, 2, "B"}, {4, 0, 0, 3, "C"}});
  // The id must survive the replacement, because the new tile is expected under the same one
  // afterwards.
  const int id = board->StateId(T("B"));
  ASSERT_GE(id, 0);
  Tile& other = MakeTile({9, 0, 9, 1, "N"});
  // The new tile is moved to the old one's place before the swap; it was made at a cell far from
  // the row.
  other.Object().SetLocalPosition(T("B").Object().LocalPosition());
  Tile& old = T("B");
  board->ReplaceTile(old, other);
  EXPECT_EQ(board->StateId(other), id);
  EXPECT_EQ(board->StateId(old), -1);
  EXPECT_EQ(board->State().At(id).value, 1);
  // A has id 0 and value 1. With B (value 2) in the middle there was no pair; N brings value 1, so
  // the state must now report exactly A and the replaced cell.
  EXPECT_EQ(board->State().Pairs(), (std::vector<BoardPair>{{0, id}}));
  EXPECT_TRUE(board->StateInStep());
  old.OnAnimationDestroyDone();
  old.ClearAllEvents();
}

// ---------------------------------------------------------------------------------------------
// Possible pairs and the board queries.

TEST_F(BoardRulesTest, PossiblePairs) {
  struct Case {
    const char* name;
    std::vector<TileCell> cells;
    bool possible;
  };
  // Boards with fewer than three tiles count as possible even without a pair, as the empty board
  // and the two different tiles show. From three tiles on, a real pair of free, matching tiles is
  // needed: in the row 1 1 2 the second 1 is blocked, so the answer is no.
  const std::vector<Case> cases = {
      {"empty board", {}, true},
      {"two tiles of different values", {{0, 0, 0, 1}, {5, 0, 0, 2}}, true},
      {"three different values", {{0, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 3}}, false},
      {"equal ends of a row of three", {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 1}}, true},
      {"one of the equal tiles is blocked", {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}}, false},
      {"stacked equal tiles are both free", {{0, 0, 0, 4}, {0, 1, 0, 4}, {3, 0, 0, 2}}, true},
      // A collection level's time tile carries the value of face 0, yet matches only its kind.
      {"a time tile and a tile of face 0",
       {{0, 0, 0, 0, "", TileType::SpecialTime}, {2, 0, 0, 0}, {4, 0, 0, 3}}, false},
      {"two time tiles beside a tile of face 0",
       {{0, 0, 0, 0, "", TileType::SpecialTime}, {2, 0, 0, 0}, {4, 0, 0, 0, "", TileType::SpecialTime}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.cells);
    EXPECT_EQ(TilesBlockerProcessor::HasPosibleMatchPairs(*board), c.possible);
    // GetMatchPair has to return actual tiles, so the small boards that are merely reported as
    // possible yield nothing. The size condition removes exactly those two cases from the
    // expectation.
    EXPECT_EQ(TilesGroupExtension::GetMatchPair(*board).has_value(), c.possible && c.cells.size() >= 3);
  }
}

TEST_F(BoardRulesTest, QueriesGroupByValueInOrderOfFirstOccurrence) {
  // Spread out: every tile is free.
  Board({{0, 0, 0, 5, "a"}, {2, 0, 0, 2, "b"}, {4, 0, 0, 5, "c"}, {6, 0, 0, 9, "d"}, {8, 0, 0, 2, "e"},
         {10, 0, 0, 1, "f"}});
  // A reserved tile is left out of the queries: d is the sole tile of value 9, so three groups are
  // expected instead of four.
  T("d").IsReservedBySpecial = true;
  const TilesByValue sorted = TilesGroupExtension::GetSortedTilesByValue(*board);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].first, 5);
  EXPECT_EQ(Names(sorted[0].second), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(sorted[1].first, 2);
  EXPECT_EQ(Names(sorted[1].second), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(sorted[2].first, 1);

  // Values 5 and 2 both have two tiles; 5 occurs first on the board and wins the tie.
  EXPECT_EQ(Names(TilesGroupExtension::GetTilesWithMaxCount(*board)), (std::vector<std::string>{"a", "c"}))
      << "the first of equal sizes";
  // Value 2 now has b, e and f, so its larger count beats the earlier position of value 5. The
  // change is made directly on the tile, so the query must read current values.
  T("f").Value = 2;
  EXPECT_EQ(Names(TilesGroupExtension::GetTilesWithMaxCount(*board)), (std::vector<std::string>{"b", "e", "f"}));

  Board({});
  EXPECT_TRUE(TilesGroupExtension::GetTilesWithMaxCount(*board).empty());
  EXPECT_TRUE(TilesGroupExtension::GetSortedTilesByValue(*board).empty());
}

TEST_F(BoardRulesTest, MatchPairIsTheFirstTwoFreeTilesOfTheFirstValueThatHasThem) {
  // Value 7 comes first. Q is blocked between P and R, so the partner of P is the next free 7,
  // which is U. R and S form a free pair of 5s earlier in the list than U, yet they lose because
  // the order of values decides before the order of tiles.
  Board({{0, 0, 0, 7, "P"}, {1, 0, 0, 7, "Q"}, {2, 0, 0, 5, "R"}, {0, 0, 2, 5, "S"}, {4, 0, 2, 7, "U"},
         {6, 0, 2, 5, "V"}});
  ASSERT_TRUE(T("Q").IsBlocked());
  const auto pair = TilesGroupExtension::GetMatchPair(*board);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->first->Object().Name(), "P");
  EXPECT_EQ(pair->second->Object().Name(), "U");
}

// ---------------------------------------------------------------------------------------------
// Press handling.

// Row 0: A1 B2 C3 (B is blocked); row 2: D2 E1 F1 (E is blocked).
const std::vector<TileCell> kPressBoard = {{0, 0, 0, 1, "A"}, {1, 0, 0, 2, "B"}, {2, 0, 0, 3, "C"},
                                          {0, 0, 2, 2, "D"}, {1, 0, 2, 1, "E"}, {2, 0, 2, 1, "F"}};

// One row of the press table: the tiles pressed in order on kPressBoard, and everything that
// should be observable afterwards. Unfilled fields mean that nothing of the kind is expected.
struct PressCase {
  const char* name;
  std::vector<std::string> presses;
  std::vector<std::string> events;
  std::vector<std::string> sounds;
  std::map<std::string, int> shakes;
  std::map<std::string, TileState> states;  // tiles not named are Normal
  std::string selected;                     // empty: none
  bool fireBlocked = false;
  bool interactionBlocked = false;
};

class PressTest : public BoardRulesTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, Presses) {
  const PressCase& c = GetParam();
  Board(kPressBoard);
  ASSERT_TRUE(T("B").IsBlocked());
  ASSERT_TRUE(T("E").IsBlocked());
  // Set after the board is built, since Board() makes a new one and a flag set earlier would
  // belong to the old.
  board->InteractionBlocked = c.interactionBlocked;
  for (const auto& name : c.presses) Press(name);

  EXPECT_EQ(events, c.events);
  EXPECT_EQ(Sounds(), c.sounds);
  EXPECT_EQ(Shakes(), c.shakes);
  // Matched tiles have left the board by now but can still be found by name, so their state and
  // glow are checked too.
  for (const auto& cell : kPressBoard) {
    const auto expected = c.states.count(cell.name) ? c.states.at(cell.name) : TileState::Normal;
    EXPECT_EQ(T(cell.name).State, expected) << cell.name;
    // The glow belongs to selected tiles and stays on while a matched pair is being destroyed. The
    // blocked tile that becomes the selection keeps the Normal state and so is expected unlit.
    const float emission = expected == TileState::Selected || expected == TileState::Destroying ? 0.3f : 0.0f;
    EXPECT_FLOAT_EQ(T(cell.name).TargetEmission(), emission) << cell.name;
  }
  // No selection is mapped to an empty name to match the table's convention.
  EXPECT_EQ(board->SelectedTile() ? board->SelectedTile()->Object().Name() : std::string(), c.selected);
  EXPECT_EQ(log.Contains(Level::Info, "Fire blocked"), c.fireBlocked);
}

const char* kSelect = "select@0.3";
const char* kBlocked = "blocked@1.0";

// Traced example: A (1) is selected; B (2) differs, so the selection moves to it, but B is blocked
// and shakes without lighting up. D (2) then equals the selection, but B is still blocked, so both
// shake, the selection is cleared and the blocked match is raised. A matching second tile plays
// the select sound yet raises no selection event of its own.
INSTANTIATE_TEST_SUITE_P(
    Board, PressTest,
    ::testing::Values(
        PressCase{"InteractionBlocked", {"A", "F"}, {}, {}, {}, {}, "", false, true},
        PressCase{"BlockedWithNothingSelected", {"B"}, {}, {kBlocked}, {{"B", 1}}, {}, ""},
        PressCase{"FreeWithNothingSelected", {"A"}, {"selection:A"}, {kSelect}, {}, {{"A", TileState::Selected}}, "A"},
        PressCase{"SelectedAgain",
                  {"A", "A"},
                  {"selection:A", "selection:A"},
                  {kSelect, kSelect},
                  {},
                  {{"A", TileState::Selected}},
                  "A"},
        PressCase{"OtherValue",
                  {"A", "C"},
                  {"selection:A", "selection:C"},
                  {kSelect, kSelect},
                  {},
                  {{"C", TileState::Selected}},
                  "C"},
        PressCase{"BlockedOfOtherValueIsSelectedUnlit",
                  {"A", "B"},
                  {"selection:A", "selection:B"},
                  {kSelect, kBlocked},
                  {{"B", 1}},
                  {},
                  "B"},
        PressCase{"ThenItsFreePartnerFiresBlocked",
                  {"A", "B", "D"},
                  {"selection:A", "selection:B", "selection:none", "blocked-match"},
                  {kSelect, kBlocked, kBlocked},
                  {{"B", 2}, {"D", 1}},
                  {},
                  "",
                  true},
        PressCase{"PairWithABlockedTileFiresBlocked",
                  {"A", "E"},
                  {"selection:A", "selection:none", "blocked-match"},
                  {kSelect, kBlocked},
                  {{"A", 1}, {"E", 1}},
                  {},
                  "",
                  true},
        PressCase{"Match",
                  {"A", "F"},
                  {"selection:A", "matched:A+F:manual", "selection:none"},
                  {kSelect, kSelect},
                  {},
                  {{"A", TileState::Destroying}, {"F", TileState::Destroying}},
                  ""},
        PressCase{"MatchAfterARefusal",
                  {"E", "F", "A"},
                  {"selection:F", "matched:F+A:manual", "selection:none"},
                  {kBlocked, kSelect, kSelect},
                  {{"E", 1}},
                  {{"A", TileState::Destroying}, {"F", TileState::Destroying}},
                  ""}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(BoardRulesTest, MatchedTilesLeaveTheBoardAtOnceAndSparkWhereTheyWere) {
  // An empty builder is enough for the particle template, since the test looks at where the sparks
  // appear and not at their content. It has to be registered before the template is loaded.
  Engine().Content().RegisterBuilder("Test/Sparks", [](platform::SceneObject&, const nlohmann::json&) {});
  styleSet->Particles.Set(Engine().Content().LoadTemplate("Test/Sparks"));
  Board(kPressBoard);
  // The shift makes local and world positions differ: A at (0, 0, 0) must spark at (10, 0, 0) and
  // F at (2, 0, 2) at (12, 0, 2).
  root->SetLocalPosition({10.0f, 0.0f, 0.0f});
  Press("A");
  Press("F");
  ASSERT_EQ(board->Tiles.size(), 4u);
  // The pair is gone from the list as soon as the second press returns, before any step, so later
  // rules do not have to skip dying tiles.
  for (const auto& handle : board->Tiles) EXPECT_NE(handle->State, TileState::Destroying);
  EXPECT_FALSE(T("B").IsBlocked()) << "A no longer blocks B";

  Step();
  std::vector<glm::vec3> sparks;
  for (platform::SceneObject* child : World().Find("ParticlesPool")->Children()) sparks.push_back(child->Position());
  EXPECT_EQ(sparks, (std::vector<glm::vec3>{{10, 0, 0}, {12, 0, 2}}));

  // Their explosions run on: destroy animation, then back to the pool.
  Step(30);
  EXPECT_FALSE(T("A").Object().ActiveSelf());
  EXPECT_FALSE(T("F").Object().ActiveSelf());
}

TEST_F(BoardRulesTest, TheLastPairEmptiesTheBoardWithoutAskingForAReshuffle) {
  Board({{0, 0, 0, 4, "A"}, {1, 0, 0, 4, "B"}});
  Press("A");
  Press("B");
  // The order matters to listeners: the match is raised first, then the empty board, and the
  // selection is cleared last. No "reshuffle" entry may appear, as an empty board is not a stuck
  // one.
  EXPECT_EQ(events, (std::vector<std::string>{"selection:A", "matched:A+B:manual", "empty", "selection:none"}));
  EXPECT_TRUE(board->Tiles.empty());
}

TEST_F(BoardRulesTest, AStuckBoardAsksForAReshuffle) {
  // After A and B go, C2 D2 E3 are left with D blocked: no pair.
  const std::vector<TileCell> cells = {{0, 0, 0, 1, "A"}, {1, 0, 0, 1, "B"}, {0, 0, 2, 2, "C"}, {1, 0, 2, 2, "D"},
                                       {2, 0, 2, 3, "E"}};
  Board(cells);
  Press("A");
  // A selection alone removes nothing, so the board must not be judged yet.
  EXPECT_EQ(std::count(events.begin(), events.end(), "reshuffle"), 0);
  Press("B");
  // The request comes as the last event, after the match and the cleared selection. Three tiles
  // are left, so the leniency towards boards of fewer than three does not apply.
  EXPECT_EQ(events.back(), "reshuffle");

  // Nobody to ask: the board says so.
  Board(cells);
  board->ReshuffleRequest = nullptr;
  Press("A");
  Press("B");
  EXPECT_TRUE(log.Contains(Level::Info, "no board controller to reshuffle it"));
}

TEST_F(BoardRulesTest, ABoardIsNotJudgedStuckWhileASpecialEffectClearsItsReservedTiles) {
  // W1..W4 are reserved by an effect that clears them pair by pair; C D E are left with D
  // blocked: stuck, but only once the effect is over.
  Board({{0, 0, 0, 1, "W1"}, {2, 0, 0, 1, "W2"}, {4, 0, 0, 1, "W3"}, {6, 0, 0, 1, "W4"}, {0, 0, 2, 2, "C"},
         {1, 0, 2, 2, "D"}, {2, 0, 2, 3, "E"}});
  // Reserved tiles are out of reach for ordinary pairs, so from the start the free ones offer no
  // match. The board must hold its request back for as long as some reserved tile remains.
  for (const char* name : {"W1", "W2", "W3", "W4"}) T(name).IsReservedBySpecial = true;
  board->ForceMatchPair(T("W1"), T("W2"), false, 0.0f);
  // W3 and W4 are still reserved and on the board here. After the next match no reserved tile is
  // left, and the same remaining C, D and E count as stuck.
  EXPECT_EQ(std::count(events.begin(), events.end(), "reshuffle"), 0);
  board->ForceMatchPair(T("W3"), T("W4"), false, 0.0f);
  // At least one request is required; the exact number is left open.
  EXPECT_GE(std::count(events.begin(), events.end(), "reshuffle"), 1);
}

TEST_F(BoardRulesTest, AnExplodingTileNoLongerBlocksItsNeighboursWhenTheBoardHearsOfIt) {
  // M sits between L and R; when L goes, the board (and a reshuffle it may start) must see M free.
  Board({{0, 0, 0, 1, "L"}, {1, 0, 0, 2, "M"}, {2, 0, 0, 3, "R"}, {0, 0, 3, 1, "P"}});
  ASSERT_TRUE(T("M").IsBlocked());
  // An optional tells a handler that did not run (no value) from one that ran and found M free
  // (false).
  std::optional<bool> blockedWhenHeard;
  // Runs in the middle of ForceMatchPair, which is the moment under test. Asking after the call
  // would pass even if the board updated itself too late for its listeners.
  T("L").OnDisappear.Subscribe([&](Tile&) { blockedWhenHeard = T("M").IsBlocked(); });
  board->ForceMatchPair(T("L"), T("P"), false, 0.0f);
  ASSERT_TRUE(blockedWhenHeard.has_value());
  EXPECT_FALSE(*blockedWhenHeard);
}

TEST_F(BoardRulesTest, SpecialTilesMatchOnlyTheirOwnClass) {
  Board({{0, 0, 0, 101, "time1", TileType::SpecialTime},
         {2, 0, 0, 101, "time2", TileType::SpecialTime},
         {4, 0, 0, 102, "wild", TileType::SpecialWild},
         {6, 0, 0, 103, "gem1", TileType::SpecialGem},
         {8, 0, 0, 103, "gem2", TileType::SpecialGem},
         {0, 0, 2, 102, "simple102"},
         {2, 0, 2, 1, "simple1"},
         {4, 0, 2, 0, "replacement1", TileType::SpecialGemReplaced},
         {6, 0, 2, 0, "replacement2", TileType::SpecialGemReplaced},
         {8, 0, 2, 0, "simple0"}});
  struct Case {
    const char* a;
    const char* b;
    bool match;
  };
  // The wild tile and "simple102" share value 102 but differ in class, so they do not match. A
  // replacement tile, by contrast, goes by value against a simple one: it matches "simple0" and
  // not "simple1". Each pair is asked in both orders to hold the comparison symmetric.
  for (const Case& c : {Case{"time1", "time2", true}, Case{"gem1", "gem2", true}, Case{"time1", "wild", false},
                        Case{"wild", "simple102", false}, Case{"replacement1", "replacement2", true},
                        Case{"replacement1", "simple0", true}, Case{"replacement1", "simple1", false},
                        Case{"simple1", "simple102", false}}) {
    EXPECT_EQ(TilesGroup::IsValueEquels(T(c.a), T(c.b)), c.match) << c.a << " / " << c.b;
    EXPECT_EQ(TilesGroup::IsValueEquels(T(c.b), T(c.a)), c.match) << c.b << " / " << c.a;
  }
  T("time1").Value = 5;  // the class decides, not the value
  EXPECT_TRUE(TilesGroup::IsValueEquels(T("time1"), T("time2")));

  // The same rule through presses: time1, wild and time2 each differ from the selection before
  // them, so the selection moves on. Pressing time1 again meets time2 and matches, although their
  // values are now 5 and 101.
  Press("time1");
  Press("wild");
  Press("time2");
  Press("time1");
  EXPECT_EQ(events, (std::vector<std::string>{"selection:time1", "selection:wild", "selection:time2",
                                              "matched:time2+time1:manual", "selection:none"}));
}

// ---------------------------------------------------------------------------------------------
// Forced matches, hover, replacement, columns, discarding.

TEST_F(BoardRulesTest, ForceMatchPairIgnoresBlockingAndValuesButNotInteractionBlocked) {
  Board(kPressBoard);
  board->InteractionBlocked = true;
  // B is blocked and differs in value from C, so a normal press could not match them. With
  // interaction blocked the forced match must do nothing either, which the next checks confirm.
  board->ForceMatchPair(T("B"), T("C"), false, 0.2f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(board->Tiles.size(), 6u);
  EXPECT_EQ(T("B").State, TileState::Normal);

  board->InteractionBlocked = false;
  Press("A");
  // Drops the sound made by selecting A, so the empty list checked below speaks for the forced
  // match alone.
  Engine().Audio().ClearHistory();
  board->ForceMatchPair(T("B"), T("C"), false, 0.2f);
  // Unlike a match by presses, the forced one clears the selection before it raises the match. A
  // takes no part in the pair, so it loses its selection and returns to Normal.
  EXPECT_EQ(events, (std::vector<std::string>{"selection:A", "selection:none", "matched:B+C:forced"}));
  EXPECT_EQ(T("A").State, TileState::Normal);
  EXPECT_EQ(T("B").State, TileState::Destroying);
  EXPECT_EQ(T("C").State, TileState::Destroying);
  EXPECT_EQ(board->Tiles.size(), 4u);
  EXPECT_TRUE(Sounds().empty());
  // The delay of 0.2 has not passed after six steps and has passed after fourteen in total. The
  // tiles leave the board at once; just the animation waits.
  Step(6);
  EXPECT_TRUE(T("B").GetAnimationController()->TriggerHistory().empty()) << "waits its delay";
  Step(8);
  EXPECT_EQ(T("B").GetAnimationController()->TriggerHistory(), std::vector<std::string>{"destroy"});
}

TEST_F(BoardRulesTest, HoverIsPassedOnAndIgnoredOnceTheTileLeft) {
  Board(kPressBoard);
  T("A").OnPointerEnter({});
  T("A").OnPointerExit({});
  T("F").Explode(5.0f);
  // The state is set back by hand, so a check of the state alone could not be what silences the
  // hover. The tile has left the board and must stay unheard for that reason.
  T("F").State = TileState::Normal;
  T("F").OnPointerEnter({});
  EXPECT_EQ(events, (std::vector<std::string>{"highlighting:A:on", "highlighting:A:off"}));
}

TEST_F(BoardRulesTest, TheFreeTileCueDimsTheBlockedTilesAndFollowsTheBoard) {
  // A row A B C D: the ends are free, the middle two blocked.
  Board({{0, 0, 0, 1, "A"}, {1, 0, 0, 2, "B"}, {2, 0, 0, 2, "C"}, {3, 0, 0, 1, "D"}});
  // Reads the value the renderer would use, whereas `cue` below reads what the tile has been told.
  // Checking both shows that the cue reaches the material.
  const auto bloom = [&](const char* name) {
    platform::Renderer* renderer = T(name).CachedRender();
    return renderer->Materials().front()->GetFloat("_Bloom", 0.0f);
  };
  const auto cue = [&](const char* name) { return T(name).CueEmission(); };
  EXPECT_EQ(cue("B"), 0.0f) << "off until asked for";

  board->SetShowFreeTiles(true);
  EXPECT_EQ(cue("A"), 0.0f);
  EXPECT_EQ(cue("B"), Tile::kBlockedCueEmission);
  EXPECT_EQ(cue("C"), Tile::kBlockedCueEmission);
  EXPECT_EQ(cue("D"), 0.0f);
  EXPECT_FLOAT_EQ(bloom("B"), Tile::kBlockedCueEmission);

  // A blocked tile hovered and left rests at the cue again; a free one unlit; a selection
  // is brighter than both.
  T("B").OnPointerEnter({});
  T("B").OnPointerExit({});
  EXPECT_FLOAT_EQ(bloom("B"), Tile::kBlockedCueEmission);
  T("A").OnPointerEnter({});
  EXPECT_GT(bloom("A"), 0.0f);
  T("A").OnPointerExit({});
  EXPECT_FLOAT_EQ(bloom("A"), 0.0f);
  Press("A");
  EXPECT_GT(bloom("A"), Tile::kHoverEmission);

  // The ends matched: B and C are free now and lose the cue.
  Press("D");
  // With A and D gone, B and C are the two ends of what remains. The cue must be worked out again
  // after a removal without anyone calling SetShowFreeTiles.
  EXPECT_EQ(cue("B"), 0.0f);
  EXPECT_EQ(cue("C"), 0.0f);

  // Off again: back to the shared materials.
  Board({{0, 0, 0, 1, "A"}, {1, 0, 0, 2, "B"}, {2, 0, 0, 1, "C"}});
  board->SetShowFreeTiles(true);
  // While the cue is on, B has materials of its own to carry the changed value.
  ASSERT_TRUE(T("B").CachedRender()->OwnsMaterials());
  board->SetShowFreeTiles(false);
  EXPECT_EQ(cue("B"), 0.0f);
  EXPECT_FLOAT_EQ(bloom("B"), 0.0f);
}

TEST_F(BoardRulesTest, ReplaceTilePutsTheNewTileInPlaceAndListensToIt) {
  Board({{0, 0, 0, 1, "A"}, {2, 0, 0, 1, "B"}, {4, 0, 0, 2, "C"}});
  Tile& stranger = MakeTile({6, 0, 0, 1, "N"});
  // The first argument must be a tile the board holds. A stranger is refused with an exception,
  // and the later checks on the tiles show that the failed call left the board usable.
  EXPECT_THROW(board->ReplaceTile(stranger, T("A")), std::invalid_argument);

  Tile& old = T("B");
  board->ReplaceTile(old, stranger);
  ASSERT_EQ(board->Tiles.size(), 3u);
  // The new tile takes the old one's index as well as its role, which keeps queries that go by
  // list order stable.
  EXPECT_EQ(board->Tiles[1].Get(), &stranger);
  Press("A");
  // Pressed through the tile itself, so a match proves that the board subscribed to the newcomer
  // during the replacement.
  stranger.OnPointerDown({});
  EXPECT_EQ(events, (std::vector<std::string>{"selection:A", "matched:A+N:manual", "selection:none"}));
  EXPECT_EQ(board->Tiles.size(), 1u);
}

// The board listens to exactly the tiles it holds, whatever order they leave in.
TEST_F(BoardRulesTest, TheBoardListensToEveryTileItHoldsAndToNoneThatLeft) {
  std::vector<TileCell> cells;
  // Columns two apart leave each tile free, and c / 2 gives neighbouring pairs one value: t0 and
  // t1 have 0, t2 and t3 have 1, up to t6 and t7 with 3.
  for (int c = 0; c < 8; ++c) cells.push_back({c * 2, 0, 0, c / 2, "t" + std::to_string(c)});
  Board(cells);
  std::vector<Tile*> gone;
  // The first, one in the middle, the last: each moves another tile's entry.
  for (const char* name : {"t0", "t4", "t7", "t1"}) {
    gone.push_back(&T(name));
    T(name).Explode(100.0f);
  }
  // A replaced tile goes as the game lets it go.
  Tile& fresh = MakeTile({20, 0, 0, 1, "fresh"});
  Tile& replaced = T("t3");
  board->ReplaceTile(replaced, fresh);
  replaced.OnAnimationDestroyDone();
  replaced.ClearAllEvents();
  events.clear();
  // Invokes the event directly, past whatever checks the tile makes on a press. Silence then means
  // that the board no longer listens.
  for (Tile* tile : gone) tile->OnTilePressed.Invoke(*tile);
  EXPECT_EQ(events, std::vector<std::string>{});
  // The values in this order are 1, 2, 3, 1, so no press matches the tile selected before it, and
  // each gives exactly one selection event.
  for (const char* name : {"t2", "t5", "t6", "fresh"}) {
    events.clear();
    Press(name);
    EXPECT_EQ(events, (std::vector<std::string>{std::string("selection:") + name})) << name;
  }
}

TEST_F(BoardRulesTest, ColumnsGroupTilesByExactPositionBottomFirst) {
  Board({{0, 0, 0, 1, "low"}, {1, 0, 0, 1, "other"}, {0, 1, 0, 1, "high"}, {0, 2, 1, 1, "apart"}});
  // The columns are keyed by world x and z: "low" at column 0, row 0 lands at (0.5, -2), and
  // "apart" one row on at (0.5, -1). The fractions used are exact in floating point, so looking
  // them up by equality works.
  root->SetLocalPosition({0.5f, 3.0f, -2.0f});
  const auto columns = board->GetAllTilesInColumn();
  ASSERT_EQ(columns.size(), 3u);
  const auto& stack = columns.at({0.5f, -2.0f});
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0]->Name(), "low");
  EXPECT_EQ(stack[1]->Name(), "high");
  EXPECT_EQ(columns.at({1.5f, -2.0f}).size(), 1u);
  EXPECT_EQ(columns.at({0.5f, -1.0f}).size(), 1u);
}

TEST_F(BoardRulesTest, DestroySendsEveryTileBackAtOnceAndRaisesNothing) {
  Board({{0, 0, 0, 1, "A"}, {2, 0, 0, 1, "B"}, {4, 0, 0, 2, "C"}});
  std::vector<std::string> removed;
  // Each tile reports its own removal, which makes the order visible.
  for (const auto& handle : board->Tiles) {
    handle->OnRemovedEvent.Subscribe([&removed](Tile& t) { removed.push_back(t.Object().Name()); });
  }
  Press("A");
  Tile& a = T("A");
  std::vector<Tile*> tiles;
  // Destroy empties the tile list, so the pointers are kept beforehand to inspect the tiles
  // afterwards.
  for (const auto& handle : board->Tiles) tiles.push_back(handle.Get());

  board->Destroy();
  // Tiles go back from the last to the first.
  EXPECT_EQ(removed, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_TRUE(board->Tiles.empty());
  EXPECT_EQ(board->SelectedTile(), &a) << "the selection is left as it was";
  for (Tile* tile : tiles) {
    EXPECT_EQ(tile->State, TileState::Destroying);
    EXPECT_FALSE(tile->Object().ActiveSelf());
    // The subscription made by this test is gone too, so a tile sent back carries no listener into
    // its next use.
    EXPECT_EQ(tile->OnRemovedEvent.Count(), 0u);
    EXPECT_EQ(tile->OnTilePressed.Count(), 0u);
  }
  // The single entry is from the press before Destroy: discarding raises no match, no empty board,
  // no cleared selection and no reshuffle.
  EXPECT_EQ(events, std::vector<std::string>{"selection:A"});

  // A board that goes away lets go of its tiles.
  Board({{0, 0, 0, 1, "A"}, {2, 0, 0, 1, "B"}});
  Tile& b = T("B");
  // Here the board object itself ends without a call to Destroy, while its tiles live on. Handlers
  // left behind would point at a dead board.
  board.reset();
  EXPECT_EQ(b.OnTilePressed.Count(), 0u);
  EXPECT_EQ(b.OnDisappear.Count(), 0u);
  EXPECT_EQ(b.OnHighlight.Count(), 0u);
  // A press and an explosion on the orphaned tile run the paths that used to reach the board, and
  // must now pass without touching it.
  b.OnPointerDown({});
  b.Explode(0.0f);
}

}  // namespace
}  // namespace Velonti::Mosaro
