/*
 * Paints the tile body once, then blits either a flipped face or that body into each slot's cell
 * and returns the atlas.
 */
#include "Atlas.h"

#include "Faces.h"

namespace contentbuilder {

Image BuildFacesAtlas() {
  Image atlas(kAtlasColumns * kCellSize, kAtlasRows * kCellSize);
  const Image body = PaintBody(kCellSize);
  for (int slot = 0; slot < kAtlasSlots; ++slot) {
    const Image cell = slot < kFaceCount ? PaintFace(slot, kCellSize).Flipped() : body;
    atlas.Blit(cell, SlotColumn(slot) * kCellSize, SlotRow(slot) * kCellSize);
  }
  return atlas;
}

}  // namespace contentbuilder
