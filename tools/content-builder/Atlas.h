#pragma once
// The tile atlas: 8 columns × 7 rows of 128-pixel cells, laid out for the way the game cuts it.
// A face slot i is shown through the texture scale (1/8, -1/7) and offset
// ((i mod 8) / 8, 0.8571 - floor(i / 8) / 7), with texture coordinates starting at the picture's
// bottom-left corner and repeating. So:
//   - slot i reads column i mod 8 of picture row floor(i / 8) + 1 (rows counted from the top),
//     and slots 48..55 wrap round to the top row;
//   - the negative scale reads each cell bottom to top, so cells hold their pictures upside down.
// The top row therefore holds the tile body (slot 48, repeated for 49..55); rows 1..6 hold the
// faces 0..47, each stored upside down so that it shows upright on the tile.
#include "Image.h"

namespace contentbuilder {

inline constexpr int kAtlasColumns = 8;
inline constexpr int kAtlasRows = 7;
inline constexpr int kCellSize = 128;
inline constexpr int kBodySlot = 48;
inline constexpr int kAtlasSlots = kAtlasColumns * kAtlasRows;

// The picture row (from the top) and column that face slot i is cut from.
inline int SlotColumn(int slot) { return slot % kAtlasColumns; }
inline int SlotRow(int slot) { return (slot / kAtlasColumns + 1) % kAtlasRows; }

Image BuildFacesAtlas();

}  // namespace contentbuilder
