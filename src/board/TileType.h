#pragma once
// The kinds of tile and the states that drive a tile's look.
#include <cstdint>

namespace Velonti::Mosaro {

enum class TileType : int32_t {
  Simple = 0,
  SpecialTime = 1,
  SpecialWild = 2,
  SpecialGem = 3,
  SpecialGemReplaced = 4,
};

enum class TileState : int32_t {
  Normal = 0,       // idle; reacts to hover
  Selected = 1,     // the selected tile, or the second tile of a pair being matched
  Destroying = 2,   // matched or removed: hit volume off, destroy animation
  Highlighted = 3,  // flagged as blocked for the player: hover and presses are ignored
};

}  // namespace Velonti::Mosaro
