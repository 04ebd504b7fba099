/*
 * Stores and looks up a material's named values in three maps: floats, colours and texture
 * properties. Setters add a missing entry or overwrite the old one; getters leave the maps alone
 * and answer with a fallback for an unknown name. The three texture setters all go through Slot,
 * so the texture, offset and scale of one name share an entry and can be set in any order.
 */
#include "platform/render/Material.h"

namespace platform {

void Material::SetFloat(std::string_view property, float value) {
  // The lookup takes the string_view as it is; a std::string key is built only when the property
  // is new.
  auto it = floats_.find(property);
  if (it == floats_.end()) {
    floats_.emplace(std::string(property), value);
  } else {
    it->second = value;
  }
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    colors_.emplace(std::string(property), value);
  } else {
    it->second = value;
  }
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

TextureProperty& Material::Slot(std::string_view property) {
  auto it = textures_.find(property);
  if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureProperty{}).first;
  return it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
  Slot(property).texture = std::move(texture);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) { Slot(property).offset = offset; }

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) { Slot(property).scale = scale; }

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
  auto it = textures_.find(property);
  // An unknown name reads the same as an entry whose offset was never set.
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

}  // namespace platform
