#pragma once
// Carries a special tile's effect from one puzzle to the next (endless and relaxation modes).
#include "board/TileType.h"

namespace Velonti::Mosaro {

class LevelTransitionInfo {
 public:
  TileType MovedTyleType = TileType::Simple;
  bool HasSpecialTyle = false;
  bool WildSpecialEffect = false;

  // The next puzzle starts with a special tile of this type.
  void MoveTileToNewLevel(TileType tileType) {
    MovedTyleType = tileType;
    HasSpecialTyle = true;
  }
  // The next puzzle starts with the wild tile's effect.
  void ApplyWildEffectOnStart() { WildSpecialEffect = true; }
};

}  // namespace Velonti::Mosaro
