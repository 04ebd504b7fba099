#pragma once
// The collection menu's own pictures (textures/ui/originmenu/<name>.png, RGBA, clear around
// their shapes): the padlock of a pack that is still locked, white with a dark warm outline so
// that a tint colours it.
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

struct MenuArtPicture {
  std::string name;  // "lock"
  Image image;
};

std::vector<MenuArtPicture> BuildMenuArt();

}  // namespace contentbuilder
