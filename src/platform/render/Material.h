#pragma once
// Textures, sprites and materials. A material names its shader and holds named float, colour
// and texture properties ("_Bloom", "_Color", "_MainTex"); a texture property carries its own
// offset and scale.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Handle.h"

namespace platform {

using Color = glm::vec4;

class Texture : public Tracked {
 public:
  Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The file the texture came from (empty for textures made by code).
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string name_;
  int width_;
  int height_;
  std::string path_;
};

// A rectangle of a texture, in pixels from the texture's bottom-left corner. A negative height
// reads the rectangle above that height upside down: [x, y, w, -h] shows the picture between
// rows y - h and y turned over (the interface toolkit draws it so).
struct Sprite {
  std::shared_ptr<const Texture> texture;
  glm::vec2 rectPosition{0.0f};
  glm::vec2 rectSize{0.0f};
};

// The defaults match what Material's getters return for an unknown name.
struct TextureProperty {
  std::shared_ptr<const Texture> texture;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
};

class Material {
 public:
  explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}
  // The copy gets its own maps, so later changes to one material do not show in the other, but
  // both point to the same Texture objects.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetFloat(std::string_view property, float value);
  // The fallback is returned, not stored; HasFloat tells a stored value from a fallback.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  bool HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property, const Color& fallback = Color(1.0f)) const;
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const glm::vec2& offset);
  void SetTextureScale(std::string_view property, const glm::vec2& scale);
  glm::vec2 GetTextureOffset(std::string_view property) const;
  glm::vec2 GetTextureScale(std::string_view property) const;
  // Also true when only an offset or scale was set, so GetTexture can still return null.
  bool HasTexture(std::string_view property) const { return textures_.find(property) != textures_.end(); }

  // A reference to the live map: it shows later changes and must not outlive the material.
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
  const std::map<std::string, TextureProperty, std::less<>>& Textures() const { return textures_; }

 private:
  // Adds the entry when it is missing, so the const getters search the map themselves instead.
  TextureProperty& Slot(std::string_view property);

  std::string shader_;
  std::string name_;
  // std::less<> lets find take a string_view; with the default comparator the lookups by
  // string_view would not compile.
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, TextureProperty, std::less<>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
