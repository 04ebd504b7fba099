/*
 * Reads the sprites of one face in two stages. Read stores the rectangles and remembers the
 * texture paths; ResolveTextures later loads the textures into the same sprites. The two lists are
 * matched by index, so they must grow together.
 */
#include "board/TileSprites.h"

#include "platform/base/Log.h"
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

void TileSprites::Read(const nlohmann::json& data) {
  const nlohmann::json* list = &data;
  if (data.is_object()) {
    const auto it = data.find("Sprites");
    // An object without "Sprites" leaves the existing sprites untouched.
    if (it == data.end()) return;
    list = &*it;
  }
  if (!list->is_array()) {
    platform::log::Warning("Type sprites should be a list of sprites; left empty");
    return;
  }
  Sprites.clear();
  texturePaths_.clear();
  for (const auto& entry : *list) {
    platform::Sprite sprite;
    std::string path;
    const auto texture = entry.is_object() ? entry.find("texture") : entry.end();
    if (texture != entry.end() && texture->is_string()) path = texture->get<std::string>();
    const auto rect = entry.is_object() ? entry.find("rect") : entry.end();
    bool rectRead = false;
    if (rect != entry.end() && rect->is_array() && rect->size() == 4) {
      rectRead = true;
      for (const auto& n : *rect) rectRead = rectRead && n.is_number();
      if (rectRead) {
        sprite.rectPosition = {(*rect)[0].get<float>(), (*rect)[1].get<float>()};
        sprite.rectSize = {(*rect)[2].get<float>(), (*rect)[3].get<float>()};
      }
    }
    // A faulty sprite is reported but still added, so the following sprites keep their slots. A
    // valid path is kept even when the rectangle is not.
    if (path.empty() || !rectRead) {
      platform::log::Warning("A type sprite needs a texture path and a rect [x, y, w, h]: {}", entry.dump());
    }
    Sprites.push_back(std::move(sprite));
    texturePaths_.push_back(std::move(path));
  }
}

void TileSprites::ResolveTextures() {
  // The second bound covers sprites added by code, which have no path entry.
  for (size_t i = 0; i < Sprites.size() && i < texturePaths_.size(); ++i) {
    if (!Sprites[i].texture && !texturePaths_[i].empty()) {
      Sprites[i].texture = platform::Resources::Current().LoadTexture(texturePaths_[i]);
    }
    // Cleared whether or not the load gave a texture, so a failed load is not tried again by later
    // calls.
    texturePaths_[i].clear();
  }
}

}  // namespace Velonti::Mosaro
