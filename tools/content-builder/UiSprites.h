#pragma once
// The interface pictures (textures/ui/<name>.png, RGBA, clear around their shapes): panels,
// buttons, slider and toggle parts, and white icons with a dark outline that a tint colours.
// Drawn from signed distances at twice their size and shrunk, in the tiles' palette: warm ivory
// ceramic, soft shading lit from above, dark warm outlines.
//
// Pictures meant to be sliced keep everything that is not a corner uniform along the edge it
// belongs to, so their edges and middles stretch cleanly; `border` is the slice border to use
// (left, bottom, right, top, in pixels), zero for pictures shown whole.
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

struct UiSprite {
  std::string name;  // "panel"
  Image image;
  int border[4] = {0, 0, 0, 0};
};

std::vector<UiSprite> BuildUiSprites();

}  // namespace contentbuilder
