/*
 * Builds the fixed colour tables on first call and hands each out by const reference, so callers
 * share one copy that lasts until the program ends.
 */
#include "Palette.h"

namespace contentbuilder {

const std::array<Suit, 4>& Suits() {
  // Order matters: the panel header takes entry 1 (sapphire) and the slider fill entry 2 (jade) by
  // index.
  static const std::array<Suit, 4> suits = {{
      // Four hues far apart (red, blue, green, purple), each dark enough to stand out on the
      // cream ceramic.
      {"cinnabar", Hex(0xD0432B), Hex(0xF08A6E), Hex(0x6E1A0C)},
      {"sapphire", Hex(0x2456A6), Hex(0x6A9BD8), Hex(0x122B55)},
      {"jade", Hex(0x16946A), Hex(0x5FCFA5), Hex(0x07503A)},
      {"plum", Hex(0x9C3C8C), Hex(0xD07FC2), Hex(0x4E1345)},
  }};
  return suits;
}

const Suit& ButtonGold() {
  static const Suit gold{"amber", Hex(0xE8A317), Hex(0xF7CF6A), Hex(0x7A5200)};
  return gold;
}

const std::vector<NamedColor>& TileColors() {
  // List position is the face id, so inserting or reordering entries recolours existing faces.
  static const std::vector<NamedColor> colors = {
      {"vermilion", Hex(0xD55E00)}, {"orange", Hex(0xE69F00)}, {"yellow", Hex(0xF0E442)}, {"bluish green", Hex(0x009E73)},
      {"sky blue", Hex(0x56B4E9)},  {"blue", Hex(0x0072B2)},   {"reddish purple", Hex(0xCC79A7)},
      {"charcoal", Hex(0x2B2B33)},  {"ivory", Hex(0xF4F1EA)},  {"wine", Hex(0x882255)},  {"indigo", Hex(0x332288)},
      {"chestnut", Hex(0x7A4A1E)},
  };
  return colors;
}

}  // namespace contentbuilder
