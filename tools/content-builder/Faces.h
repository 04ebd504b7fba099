#pragma once
// The 48 tile faces: twelve symbols in four suits. A suit has its own colour and its own
// ornament around the symbol (none, a ring, corner dots, a frame), so every face differs from
// every other in shape, not only in colour. Face id = suit × 12 + symbol.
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
