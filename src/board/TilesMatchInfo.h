#pragma once
// A matched pair, as the board announces it.
#include <typeindex>

#include "board/Tile.h"

namespace Velonti::Mosaro {

struct TilesMatchInfo {
  TilesMatchInfo(Tile* first, Tile* second, bool manual) : FirstTile(first), SecondTile(second), ManualMatch(manual) {}
  TilesMatchInfo(Tile* first, Tile* second) : TilesMatchInfo(first, second, true) {}

  platform::Handle<Tile> FirstTile;
  platform::Handle<Tile> SecondTile;
  // True when the player made the match.
  bool ManualMatch = true;

  // Both tiles are special tiles (SpecialTile or derived).
  bool IsSpecials() const;
  // The class of FirstTile. Throws when the record has no first tile.
  std::type_index GetTilesType() const;
};

}  // namespace Velonti::Mosaro
