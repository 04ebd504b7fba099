#pragma once
// Queries over a board.
#include <optional>
#include <utility>
#include <vector>

#include "board/Tile.h"

namespace Velonti::Mosaro {

class TilesGroup;

// Tiles grouped by Value, groups in the order in which each value first occurs.
using TilesByValue = std::vector<std::pair<int32_t, std::vector<Tile*>>>;

class TilesGroupExtension {
 public:
  // Tiles by Value in Tiles order, leaving out tiles reserved by a special effect.
  static TilesByValue GetSortedTilesByValue(const TilesGroup& group);
  // The largest value group (the first among equals); empty for an empty board.
  static std::vector<Tile*> GetTilesWithMaxCount(const TilesGroup& group);
  // The first two free tiles of the first value that has two free tiles; none when the board
  // has no possible pair.
  static std::optional<std::pair<Tile*, Tile*>> GetMatchPair(const TilesGroup& group);
};

}  // namespace Velonti::Mosaro
