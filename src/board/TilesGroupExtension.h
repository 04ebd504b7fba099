#pragma once
// Queries over a board, and the operations that put special tiles on it and swap its tiles for
// gem replacement tiles and back.
#include <optional>
#include <utility>
#include <vector>

#include "board/Tile.h"
#include "board/TileStyle.h"
#include "board/TileType.h"

namespace Velonti::Mosaro {

class TilesGroup;
class TileStyleSet;
class GemReplacementTile;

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
  // The pair a hint shows: a free pair after which the solver can still clear the board; when
  // it finds none (stuck ahead, out of budget) or the board is not at rest, GetMatchPair's.
  static std::optional<std::pair<Tile*, Tile*>> GetHintPair(const TilesGroup& group);

  // Turns two equal ordinary tiles (state Normal, not reserved; gem replacement tiles count as
  // ordinary) into a pair of tiles of `style`, each carrying its SpecialValue as Value. The
  // first tile is picked in random order, the second is the first equal one in Tiles order.
  // False when there is no such pair (the board is unchanged). Throws std::invalid_argument
  // when a pair is found but no style is given.
  static bool ReplaceToSpecialTiles(TilesGroup& group, TileStyle* style);
  // With the style set's time, wild or gem style for those kinds; other kinds pass no style.
  static bool ReplaceToSpecialTiles(TilesGroup& group, TileStyleSet& styleSet, TileType kind);
  // With the board's own style set (false without one).
  static bool ReplaceToTimeTiles(TilesGroup& group);
  static bool ReplaceToWildTiles(TilesGroup& group);
  static bool ReplaceToGemTiles(TilesGroup& group);

  // A new tile of `style` standing in for `toSubstitute`: made as the builder makes tiles, under
  // the old tile's parent at its position, Init called once the style is set. The old tile is
  // left as it is.
  static Tile& CreateSubstituteTile(TileStyle& style, Tile& toSubstitute, const ReservedMaterialsMap& prepared);

  // Every ordinary tile that is not reserved becomes a gem replacement tile remembering it.
  static void ReplaceAllTilesToGemTiles(TilesGroup& group);
  // Every gem replacement tile becomes an ordinary tile of its parent's face again; the faces
  // are evened out first (EvenOutGemFaces). Asks for a reshuffle when no pair is left.
  static void ReplaceGemTilesToSimpleTiles(TilesGroup& group);
  // Gives gem replacement tiles new parent faces so that, once they return, every face of the
  // board (the gem tiles' and the ordinary tiles') has an even count. The first odd face takes
  // one tile from each other odd face, or gives one to a face without gem tiles.
  static void EvenOutGemFaces(TilesGroup& group);

  // The gem replacement tiles by ParentValue, each list in Tiles order.
  // Groups in order of first occurrence.
  using GemsByParentValue = std::vector<std::pair<int32_t, std::vector<GemReplacementTile*>>>;
  static GemsByParentValue GetSortedTilesByValueFromGems(const TilesGroup& group);

 private:
  // Puts the substitute in the old tile's place and returns the old tile to its pool.
  static void SwapIn(TilesGroup& group, Tile& oldTile, Tile& newTile);
};

}  // namespace Velonti::Mosaro
