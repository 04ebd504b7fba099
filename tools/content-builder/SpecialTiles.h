#pragma once
// The pictures of the special tiles, in one texture of the atlas's grid (8 × 7 cells of 128
// pixels, texture coordinates from the bottom-left corner, repeating). The special styles cut
// their face and body from the top row:
//   column 0  plain tile body          column 4  wild tile body
//   column 1  time tile face (clock)   column 5  gem tile face (cut gem)
//   column 2  time tile body           column 6  gem tile body
//   column 3  wild tile face (star)    column 7  gem replacement face
// Each column holds one picture repeated down all seven rows, so a cut that reaches a little
// past the top row, or reads the row below, still finds its own picture. The wild face is cut
// with a negative vertical scale, so its column holds the star upside down.
// The gem replacement face also comes alone, as the one picture of its tiles' material.
#include "Image.h"

namespace contentbuilder {

Image BuildSpecialTilesTexture();
Image PaintGemReplacementFace(int size);

}  // namespace contentbuilder
