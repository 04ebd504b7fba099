/*
 * Paints the glazed single-colour faces and lays them out with the ivory body in the same slot
 * grid as the picture atlas, cycling through the palette.
 */
#include "ColorTint.h"

#include "Atlas.h"
#include "Faces.h"
#include "Painter.h"
#include "Palette.h"

namespace contentbuilder {

Image PaintColorTintFace(int colorIndex, int size) {
  const auto& colors = TileColors();
  const int count = static_cast<int>(colors.size());
  // Wraps any index into the palette, negative ones too: with 12 colours, -1 gives (-1 + 12) % 12
  // = 11, and 12 gives 0.
  const Rgba color = colors[static_cast<size_t>(((colorIndex % count) + count) % count)].color;
  Canvas canvas(size);
  // The whole face glazed in the colour, lighter towards the light, with the tiles' engraved edge.
  PaintCeramic(canvas, Mix(color, Hex(0xFFFFFF), 0.1f), Scaled(color, 0.88f), true);
  PaintGlow(canvas, {-0.16f, 0.18f}, 0.14f, Hex(0xFFFFFF), 0.18f);
  return canvas.Finish();
}

Image BuildColorTintAtlas(int cellSize) {
  Image atlas(kAtlasColumns * cellSize, kAtlasRows * cellSize);
  const Image body = PaintBody(cellSize);
  const int colorCount = static_cast<int>(TileColors().size());
  for (int slot = 0; slot < kAtlasSlots; ++slot) {
    // Faces are flipped because the game reads cells bottom to top. Slot 47 takes colour 11.
    const Image cell = slot < kFaceCount ? PaintColorTintFace(slot % colorCount, cellSize).Flipped() : body;
    atlas.Blit(cell, SlotColumn(slot) * cellSize, SlotRow(slot) * cellSize);
  }
  return atlas;
}

}  // namespace contentbuilder
