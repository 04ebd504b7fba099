#pragma once
// The 48 tile faces: twelve symbols in four suits. A suit has its own colour and its own
// ornament around the symbol (none, a ring, a medallion with corner diamonds, a frame); a symbol
// has its own outline and most have a pale inner mark, so two faces of one suit differ in shape
// and mark, and two faces of one symbol in colour and ornament. Face id = suit × 12 + symbol
// (the tile style says so, and the game mixes the suits on every board).
#include "Image.h"

namespace contentbuilder {

inline constexpr int kSymbolCount = 12;
inline constexpr int kSuitCount = 4;
inline constexpr int kFaceCount = kSymbolCount * kSuitCount;

// The picture of one face, `size` pixels square.
Image PaintFace(int faceId, int size);
// The plain ceramic of the tile body.
Image PaintBody(int size);

}  // namespace contentbuilder
