#pragma once
// The application icon: an ivory tile with a bold vermilion star, seen a little from above so
// that its thickness shows, in front of a second tile with a sapphire ring. Every size is drawn
// at its own resolution: the smallest ones leave the second tile out and use lines of whole
// pixels, so the tile and its star still read at 16 px.
#include <vector>

#include "Image.h"

namespace contentbuilder {

// The sizes of the icon theme's folders, 16 to 512 px.
const std::vector<int>& AppIconSizes();
// The icon at `size` × `size` pixels, RGBA, clear around the tiles.
Image PaintAppIcon(int size);

}  // namespace contentbuilder
