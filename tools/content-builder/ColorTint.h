#pragma once
// The tiles of the colour challenges: the faces are told apart by their colour alone, glazed
// ceramic in the colours of the colour tile style (TileColors: distinct in lightness as well as
// hue, also for colour-blind players). Laid out as the picture tiles' atlas (Atlas.h) at
// `cellSize` pixels a cell: the ivory body in the top row, face slot i in colour i mod 12
// below, so that a plain picture style shows them:
//
//   {"type": "TileImagedStyle", "templatePath": "Tiles/TileImaged",
//    "tileTexturePath": "textures/tiles/color_tint_atlas"}
//
// The game hands a colour challenge's tile kinds the faces 0, 1, 2 ... in turn, so a puzzle
// of up to twelve kinds shows each kind in a colour of its own.
#include "Image.h"

namespace contentbuilder {

// The cell size of the game's own colour atlas (512 × 448 pixels).
inline constexpr int kColorTintCellSize = 64;

Image BuildColorTintAtlas(int cellSize = kColorTintCellSize);
// One coloured face, `size` pixels square, upright.
Image PaintColorTintFace(int colorIndex, int size);

}  // namespace contentbuilder
