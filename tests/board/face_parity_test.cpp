// Every group of matching tiles keeps an even count, whatever happens to the board while a pair
// is being matched, and a saved board that breaks the rule is mended before it is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/FaceParity.h"
#include "board/GemReplacementTile.h"
#include "board/TilesGroupExtension.h"
#include "BoardFixture.h"

namespace {

using namespace Velonti::Mosaro;
using testsupport::TileCell;

class FaceParityTest : public testsupport::BoardTest {
 protected:
  void SetUp() override { FaceParity::SetChecking(true); }
  void TearDown() override { FaceParity::SetChecking(false); }

  std::vector<Tile*> Tiles() const {
    std::vector<Tile*> out;
    for (const auto& handle : board->Tiles) out.push_back(handle.Get());
    return out;
  }
};

// What a listener of the match does while the matched pair is still on the board: a speed-chain
// milestone places a special pair, a gem pair starts the gem swap.
enum class DuringMatch { PlaceWildPair, GemSwap };

struct MatchCase {
  const char* name;
  bool forced;  // by the game (a wild effect) rather than pressed by the player
  DuringMatch listener;
};

class MatchedPairTest : public FaceParityTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchedPairTest, WhatAMatchSetsOffNeverTakesTheMatchedTiles) {
  const MatchCase& c = GetParam();
  // Four 1s in a gem bonus. They come back within this frame as new tiles that have not had
  // their first frame when the player takes the first of the pair.
  std::vector<TileCell> cells;
  for (int i = 0; i < 4; ++i) cells.emplace_back(i * 3, 0, 0, 0, "", TileType::SpecialGemReplaced);
  MakeBoard(cells);
  for (Tile* tile : Tiles()) static_cast<GemReplacementTile*>(tile)->ParentValue = 1;
  TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
  Tile* first = Tiles()[0];
  Tile* second = Tiles()[1];
  board->OnTilesMatched.Subscribe([&](const TilesMatchInfo&) {
    if (c.listener == DuringMatch::PlaceWildPair) {
      EXPECT_TRUE(TilesGroupExtension::ReplaceToWildTiles(*board));
    } else {
      TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
    }
  });
  if (c.forced) {
    Step();
    board->ForceMatchPair(*first, *second, false, 0.0f);
  } else {
    board->OnTilePressed(*first);
    Step();
    EXPECT_EQ(first->State, TileState::Selected);
    board->OnTilePressed(*second);
  }
  Step();

  const std::vector<Tile*> left = Tiles();
  ASSERT_EQ(left.size(), 2u);
  for (Tile* tile : left) {
    EXPECT_NE(tile, first);
    EXPECT_NE(tile, second);
  }
  EXPECT_TRUE(FaceParity::OddFaces(*board).empty());
  EXPECT_TRUE(TilesGroup::IsValueEquels(*left[0], *left[1]));
}

INSTANTIATE_TEST_SUITE_P(Matches, MatchedPairTest,
                         ::testing::Values(MatchCase{"PressedWildPair", false, DuringMatch::PlaceWildPair},
                                           MatchCase{"ForcedWildPair", true, DuringMatch::PlaceWildPair},
                                           MatchCase{"PressedGemSwap", false, DuringMatch::GemSwap},
                                           MatchCase{"ForcedGemSwap", true, DuringMatch::GemSwap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceParityTest, GemReturnEvensTheWholeBoardWithTheTilesLeftOutOfTheSwap) {
  // A 5 and a 6 stayed ordinary through the swap (reserved at the time); the gem tiles stand in
  // for the other 5 and 6. Evening out only the gem tiles' parents would make them one face
  // and leave three 5s and a lone 6.
  MakeBoard({{0, 0, 0, 5, "five"},
             {3, 0, 0, 6, "six"},
             {6, 0, 0, 0, "g5", TileType::SpecialGemReplaced},
             {9, 0, 0, 0, "g6", TileType::SpecialGemReplaced}});
  static_cast<GemReplacementTile&>(T("g5")).ParentValue = 5;
  static_cast<GemReplacementTile&>(T("g6")).ParentValue = 6;

  TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
  Step();
  std::map<int, int> counts;
  for (Tile* tile : Tiles()) ++counts[tile->Value];
  EXPECT_EQ(counts, (std::map<int, int>{{5, 2}, {6, 2}}));
  EXPECT_TRUE(FaceParity::OddFaces(*board).empty());
}

TEST_F(FaceParityTest, CheckNamesTheOddGroupsOnlyWhenCheckingIsOn) {
  MakeBoard({{0, 0, 0, 1}, {3, 0, 0, 1}, {6, 0, 0, 2}, {9, 0, 0, 102, "wild", TileType::SpecialWild}});
  const std::vector<FaceCount> odd = FaceParity::OddFaces(*board);
  EXPECT_EQ(odd, (std::vector<FaceCount>{{TileType::Simple, 2, 1}, {TileType::SpecialWild, 102, 1}}));
  EXPECT_FALSE(FaceParity::Check(*board, "a test"));
  FaceParity::SetChecking(false);
  EXPECT_TRUE(FaceParity::Check(*board, "a test"));
}

// A saved board as (kind, value, parent) triples.
struct SavedTile {
  TileType kind;
  int value;
  int parent;
  bool operator==(const SavedTile&) const = default;
};

std::vector<TileSerializationInfo> Saved(const std::vector<SavedTile>& tiles) {
  std::vector<TileSerializationInfo> out;
  for (const SavedTile& t : tiles) {
    TileSerializationInfo info;
    info.Type = t.kind;
    info.Value = t.value;
    info.ParentValue = t.parent;
    info.Position = glm::vec3(static_cast<float>(out.size()), 0.0f, 0.0f);
    out.push_back(info);
  }
  return out;
}

std::vector<SavedTile> Triples(const std::vector<TileSerializationInfo>& tiles) {
  std::vector<SavedTile> out;
  for (const TileSerializationInfo& t : tiles) out.push_back({t.Type, t.Value, t.ParentValue});
  return out;
}

struct RepairCase {
  const char* name;
  std::vector<SavedTile> before;
  std::vector<SavedTile> after;
  int removed;
  int refaced;
  int reparented;
};

class SavedBoardRepairTest : public ::testing::TestWithParam<RepairCase> {};

constexpr TileType S = TileType::Simple;
constexpr TileType W = TileType::SpecialWild;
constexpr TileType G = TileType::SpecialGemReplaced;

TEST_P(SavedBoardRepairTest, TheSavedBoardComesOutClearableWithAsLittleChangedAsCan) {
  const RepairCase& c = GetParam();
  std::vector<TileSerializationInfo> tiles = Saved(c.before);
  const SavedTilesRepair repair = FaceParity::RepairSavedTiles(tiles);
  EXPECT_EQ(Triples(tiles), c.after);
  EXPECT_EQ(repair.removed, c.removed);
  EXPECT_EQ(repair.refaced, c.refaced);
  EXPECT_EQ(repair.reparented, c.reparented);
  // Repairing again changes nothing.
  const SavedTilesRepair again = FaceParity::RepairSavedTiles(tiles);
  EXPECT_EQ(again.removed + again.refaced + again.reparented, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SavedBoardRepairTest,
    ::testing::Values(
        RepairCase{"SoundBoard", {{S, 1, 0}, {W, 102, 0}, {S, 1, 0}, {W, 102, 0}}, {{S, 1, 0}, {W, 102, 0}, {S, 1, 0}, {W, 102, 0}}, 0, 0, 0},
        RepairCase{"OneTileLeft", {{S, 8, 0}}, {}, 1, 0, 0},
        RepairCase{"OddInAll", {{S, 1, 0}, {S, 2, 0}, {S, 3, 0}}, {{S, 1, 0}, {S, 1, 0}}, 1, 1, 0},
        // The tile that goes stands before tiles of other odd faces.
        RepairCase{"OddInAllDropInTheMiddle", {{S, 2, 0}, {S, 1, 0}, {S, 3, 0}, {S, 1, 0}, {S, 1, 0}},
                   {{S, 2, 0}, {S, 1, 0}, {S, 1, 0}, {S, 2, 0}}, 1, 1, 0},
        RepairCase{"LoneWildTile", {{S, 1, 0}, {W, 102, 0}, {S, 1, 0}}, {{S, 1, 0}, {S, 1, 0}}, 1, 0, 0},
        RepairCase{"TwoOddFaces", {{S, 1, 0}, {S, 2, 0}, {S, 1, 0}, {S, 1, 0}, {S, 3, 0}, {S, 3, 0}},
                   {{S, 1, 0}, {S, 1, 0}, {S, 1, 0}, {S, 1, 0}, {S, 3, 0}, {S, 3, 0}}, 0, 1, 0},
        // During a gem bonus: the gem tiles' parents are evened out as the gem return would.
        RepairCase{"GemParents", {{G, 0, 23}, {G, 0, 5}, {G, 0, 11}, {G, 0, 5}}, {{G, 0, 23}, {G, 0, 5}, {G, 0, 23}, {G, 0, 5}}, 0, 0, 1},
        // An odd number of gem tiles: the one of an odd face goes.
        RepairCase{"OddGems", {{G, 0, 4}, {G, 0, 6}, {G, 0, 4}, {S, 6, 0}, {S, 6, 0}}, {{G, 0, 4}, {G, 0, 4}, {S, 6, 0}, {S, 6, 0}}, 1, 0, 0},
        RepairCase{"GemBeforeOrdinary", {{S, 9, 0}, {G, 0, 2}, {S, 2, 0}, {G, 0, 4}, {S, 4, 0}, {S, 2, 0}},
                   {{S, 9, 0}, {G, 0, 9}, {S, 2, 0}, {G, 0, 4}, {S, 4, 0}, {S, 2, 0}}, 0, 0, 1},
        RepairCase{"LoneGemTile", {{S, 9, 0}, {G, 0, 2}}, {}, 2, 0, 0},
        // An odd number of tiles and gem tiles of odd faces: the ordinary tile goes, the gems pair.
        RepairCase{"OddInAllWithGems", {{S, 1, 0}, {G, 0, 2}, {G, 0, 3}}, {{G, 0, 2}, {G, 0, 2}}, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
