/*
 * Holds two fixed colour tables, the suits and the plain tile colours, each built on its
 * accessor's first call and returned by reference, so callers share one read-only copy.
 */
#include "Palette.h"

namespace contentbuilder {

const std::array<Suit, 4>& Suits() {
  static const std::array<Suit, 4> suits = {{
      {"ember", Hex(0xD9622B), Hex(0xF2946A), Hex(0x7A2A0E)},
      {"sapphire", Hex(0x2A5CA8), Hex(0x6A9BD8), Hex(0x142E56)},
      {"jade", Hex(0x22AA82), Hex(0x70D8B6), Hex(0x0B5440)},
      {"amber", Hex(0xE8A317), Hex(0xF7CF6A), Hex(0x7A5200)},
  }};
  return suits;
}

const std::vector<NamedColor>& TileColors() {
  // A colour's position is its face id, so reordering entries would recolour existing faces.
  static const std::vector<NamedColor> colors = {
      {"vermilion", Hex(0xD55E00)}, {"orange", Hex(0xE69F00)}, {"yellow", Hex(0xF0E442)}, {"bluish green", Hex(0x009E73)},
      {"sky blue", Hex(0x56B4E9)},  {"blue", Hex(0x0072B2)},   {"reddish purple", Hex(0xCC79A7)},
      {"charcoal", Hex(0x2B2B33)},  {"ivory", Hex(0xF4F1EA)},  {"wine", Hex(0x882255)},  {"indigo", Hex(0x332288)},
      {"chestnut", Hex(0x7A4A1E)},
  };
  return colors;
}

}  // namespace contentbuilder
