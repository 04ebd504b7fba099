#pragma once
// The sprites of one face id, one per material slot of the template's renderer. In JSON either
// {"Sprites": [sprite, ...]} or the list itself; a sprite is {"texture": path, "rect": [x, y, w, h]}
// with the rectangle in pixels from the texture's bottom-left corner.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/render/Material.h"

namespace Velonti::Mosaro {

class TileSprites {
 public:
  std::vector<platform::Sprite> Sprites;

  // Reads the sprites; their textures are loaded when the materials are prepared.
  void Read(const nlohmann::json& data);
  // Loads the textures named by the data (once).
  void ResolveTextures();

 private:
  std::vector<std::string> texturePaths_;  // parallel to Sprites; empty for sprites set by code
};

}  // namespace Velonti::Mosaro
