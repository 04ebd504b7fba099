#pragma once
// The rule that keeps a board clearable: tiles leave in matching pairs, so every group of tiles
// that match one another (a face, a kind of special tile, the gem tiles of a gem bonus) must
// hold an even number of tiles. A board that breaks it can never be cleared. (While a gem
// bonus runs the gem tiles' parent faces may be odd: the gem return evens them out.)
//
//   if (!FaceParity::OddFaces(board).empty()) ...          // the board can never be emptied
//   FaceParity::Check(board, "gem return");                // logs an error when it is broken
//   FaceParity::RepairSavedTiles(record.TilesInfo);        // a saved board made clearable
#include <cstdint>
#include <string_view>
#include <vector>

#include "board/TileSerializationInfo.h"
#include "board/TileType.h"

namespace Velonti::Mosaro {

class Tile;
class TilesGroup;

// What RepairSavedTiles did.
struct SavedTilesRepair {
  int removed = 0;     // special and gem replacement tiles without a partner
  int refaced = 0;     // ordinary tiles given another face
  int reparented = 0;  // gem replacement tiles given another parent face (as the gem return does)
  // Tiles a player would see changed.
  int Visible() const { return removed + refaced; }
};

struct FaceCount {
  // Simple for ordinary tiles (and gem replacement tiles once returned to their faces).
  TileType kind = TileType::Simple;
  int32_t value = 0;
  int count = 0;
  bool operator==(const FaceCount&) const = default;
};

class FaceParity {
 public:
  // The group a tile matches with now: special tiles by kind and value, gem replacement tiles
  // (which all match one another) as one group, ordinary tiles by value.
  static FaceCount GroupOf(const Tile& tile);
  // The groups of the board's tiles with an odd count, in the order they first occur.
  static std::vector<FaceCount> OddFaces(const TilesGroup& board);

  // Logs an error naming the odd groups when the board breaks the rule after `operation`; true
  // when it holds. Does nothing (and gives true) unless checking is on: on in debug builds,
  // and wherever SetChecking(true) was called (the soak runs of the autoplay bot).
  static bool Check(const TilesGroup& board, std::string_view operation);

  // Makes a saved board clearable, changing as little as it can: of a special kind with an odd
  // count one tile goes, as does one gem replacement tile when they are odd in number, and one
  // tile of the last odd face when the tiles are odd in number; then the faces (ordinary tiles
  // by value and gem replacement tiles by parent face) odd in count are paired in order of
  // first occurrence, and the second of each pair gives one tile to the
  // first (a gem replacement tile changes its parent, else an ordinary tile its face).
  static SavedTilesRepair RepairSavedTiles(std::vector<TileSerializationInfo>& tiles);
  static void SetChecking(bool on);
  static bool Checking();
};

}  // namespace Velonti::Mosaro
