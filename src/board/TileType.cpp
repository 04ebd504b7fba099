/*
 * Maps tile kinds to names and back by scanning one shared table, so both directions agree as long
 * as each kind and name appears in it once.
 */
#include "board/TileType.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Velonti::Mosaro {
namespace {

// A kind added to TileType needs a row here, or TileTypeName throws for it.
constexpr struct {
  TileType type;
  const char* name;
} kTileTypeNames[] = {
    {TileType::Simple, "Simple"},
    {TileType::SpecialTime, "SpecialTime"},
    {TileType::SpecialWild, "SpecialWild"},
    {TileType::SpecialGem, "SpecialGem"},
    {TileType::SpecialGemReplaced, "SpecialGemReplaced"},
};

}  // namespace

const char* TileTypeName(TileType type) {
  for (const auto& entry : kTileTypeNames) {
    if (entry.type == type) return entry.name;
  }
  throw std::invalid_argument(fmt::format("Unknown tile type {}", static_cast<int>(type)));
}

std::optional<TileType> TileTypeFromName(std::string_view name) {
  for (const auto& entry : kTileTypeNames) {
    if (name == entry.name) return entry.type;
  }
  return std::nullopt;
}

}  // namespace Velonti::Mosaro
