#pragma once
// The colours of the tile pictures: four suits (each with its own ornament as well, so a suit
// is never told by colour alone), the gold of the interface's buttons, the ceramic of the tile bodies, and the plain-colour list of
// the colour tile style.
#include <array>
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

struct Suit {
  std::string name;
  Rgba base;   // the symbol's main colour
  Rgba light;  // top of its gradient
  Rgba dark;   // outline and bottom of its gradient
};

const std::array<Suit, 4>& Suits();
// The warm gold of the interface's buttons.
const Suit& ButtonGold();

// The ceramic of the tile faces and bodies.
inline constexpr Rgba kIvory = Hex(0xF3ECDF);
inline constexpr Rgba kIvoryShade = Hex(0xE2D6C2);
inline constexpr Rgba kIvoryLight = Hex(0xFBF7EF);

struct NamedColor {
  std::string name;
  Rgba color;
};
// The colour style's faces, in face id order: the eight colours of the Okabe–Ito set for
// colour-blind readers, extended by four chosen to stay apart from them under deuteranopia.
const std::vector<NamedColor>& TileColors();

}  // namespace contentbuilder
