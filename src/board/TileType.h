#pragma once
// The kinds of tile and the states that drive a tile's look.
#include <cstdint>
#include <optional>
#include <string_view>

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

// The name of a kind as saves and tools write it ("Simple", "SpecialTime", "SpecialWild",
// "SpecialGem", "SpecialGemReplaced"); throws std::invalid_argument for a value outside the enum.
const char* TileTypeName(TileType type);
// The kind of a name, exactly as TileTypeName writes it; none for any other text.
std::optional<TileType> TileTypeFromName(std::string_view name);

}  // namespace Velonti::Mosaro
