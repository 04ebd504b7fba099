/*
 * Builds the materials that show pictures on tiles, from an atlas or from separate sprites. Read
 * decides the route: once typeSprites has entries, GetStyleMaterials makes one material per
 * sprite, otherwise it falls back to LegacyGetMaterials and the fixed atlas grid.
 * TemplateMaterialCuts is a third route for subclasses that supply their own cuts. A missing
 * texture is logged and the list keeps its length, because materials are found by position.
 */
#include "board/TileImagedStyle.h"

#include <cmath>

#include "board/TemplateProbe.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"

namespace Velonti::Mosaro {

std::shared_ptr<const platform::Texture> TileImagedStyle::TileTexture() const {
  if (auto texture = tileTexture.Get()) return texture;
  if (tileTexturePath.empty()) return nullptr;
  // The path is a public field and may change after the first call, so the cached reference is
  // pointed at it again when the two differ.
  if (byPath_.Path() != tileTexturePath) byPath_.SetPath(tileTexturePath);
  return byPath_.Get();
}

glm::vec2 TileImagedStyle::AtlasOffset(int faceId) {
  // In C++ the remainder of a negative number is negative, so 8 is added: face -1 lands in column
  // 7.
  const int column = ((faceId % 8) + 8) % 8;
  const float x = static_cast<float>(column) * kAtlasColumn;
  // Eight faces fill a row and later rows have a smaller y. Face 10 is in column 2 of row 1, so
  // its offset is 0.25 and about 0.7143.
  const float y = std::floor(static_cast<float>(faceId) * kAtlasColumn) * kAtlasRow + 0.8571f;
  return {x, y};
}

void TileImagedStyle::ApplyAtlasFace(platform::Material& material, int faceId) {
  material.SetTextureScale("_MainTex", AtlasScale());
  material.SetTextureOffset("_MainTex", AtlasOffset(faceId));
}

std::vector<platform::MaterialPtr> TileImagedStyle::GetStyleMaterials(platform::SceneGraph& /*world*/) {
  if (Legacy()) return LegacyGetMaterials();
  std::vector<platform::MaterialPtr> materials;
  for (TileSprites& face : typeSprites) {
    // Must come before the loop, which reads the size of each sprite's texture.
    face.ResolveTextures();
    for (const platform::Sprite& sprite : face.Sprites) {
      auto material = std::make_shared<platform::Material>(kTileShader);
      if (sprite.texture && sprite.texture->Width() > 0 && sprite.texture->Height() > 0) {
        const glm::vec2 size(static_cast<float>(sprite.texture->Width()), static_cast<float>(sprite.texture->Height()));
        material->SetTexture("_MainTex", sprite.texture);
        // Pixels become fractions of the texture: on a 256 by 128 texture, the rectangle [64, 0,
        // 64, 128] gives offset (0.25, 0) and scale (0.25, 1).
        material->SetTextureOffset("_MainTex", sprite.rectPosition / size);
        material->SetTextureScale("_MainTex", sprite.rectSize / size);
      } else {
        // The slot keeps its place in the list, so the faces after it stay where they are.
        platform::log::Error("Style '{}': a type sprite has no usable texture", Name());
      }
      materials.push_back(std::move(material));
    }
  }
  return materials;
}

std::vector<platform::MaterialPtr> TileImagedStyle::LegacyGetMaterials() {
  // The full grid, 8 columns by 7 rows.
  constexpr int kFaces = 56;
  const auto texture = TileTexture();
  if (!texture) platform::log::Error("Style '{}' has no tile texture", Name());
  std::vector<platform::MaterialPtr> materials;
  materials.reserve(kFaces);
  for (int i = 0; i < kFaces; ++i) {
    auto material = std::make_shared<platform::Material>(kTileShader);
    material->SetTexture("_MainTex", texture);
    ApplyAtlasFace(*material, i);
    materials.push_back(std::move(material));
  }
  return materials;
}

std::vector<platform::MaterialPtr> TileImagedStyle::TemplateMaterialCuts(platform::SceneGraph& world,
                                                                       std::initializer_list<TextureCut> cuts) {
  const TemplateRendererInfo info = ProbeTemplateRenderer(world, Template());
  platform::MaterialPtr original = info.sharedMaterials.empty() ? nullptr : info.sharedMaterials.front();
  if (!original) {
    platform::log::Error("Style '{}': the template's renderer has no material; a plain one is used", Name());
  }
  const auto texture = TileTexture();
  if (!texture) platform::log::Error("Style '{}' has no tile texture", Name());
  std::vector<platform::MaterialPtr> materials;
  for (const TextureCut& cut : cuts) {
    // Copied because the original is shared by the template's renderer; setting the texture on it
    // directly would change that too.
    auto material = original ? std::make_shared<platform::Material>(*original)
                             : std::make_shared<platform::Material>(kTileShader);
    material->SetTexture("_MainTex", texture);
    material->SetTextureOffset("_MainTex", cut.offset);
    material->SetTextureScale("_MainTex", cut.scale);
    materials.push_back(std::move(material));
  }
  return materials;
}

void TileImagedStyle::ReadFaceSuits(const nlohmann::json& data) {
  const auto it = data.find("faceSuits");
  if (it == data.end() || it->is_null()) return;
  // Filled apart from faceSuits, so that a rejected layout leaves the current one untouched. A
  // value that is not an object keeps the defaults and meets the same check.
  FaceSuits read;
  if (it->is_object()) {
    platform::fields::Read(*it, "suits", read.suits);
    platform::fields::Read(*it, "symbols", read.symbols);
  }
  if (!read.InSuits()) {
    platform::log::Warning("Style '{}': faceSuits should name two to 64 suits of one to 64 symbols; the faces are not mixed", Name());
    return;
  }
  faceSuits = read;
}

void TileImagedStyle::Read(const nlohmann::json& data) {
  TileStyle::Read(data);
  platform::fields::Read(data, "ReplaceUVs", ReplaceUVs);
  ReadReference(data, "tileTexture", tileTexture);
  platform::fields::Read(data, "tileTexturePath", tileTexturePath);
  ReadFaceSuits(data);
  const auto it = data.find("typeSprites");
  if (it == data.end() || it->is_null()) return;
  if (!it->is_array()) {
    platform::log::Warning("Style '{}': typeSprites should be a list; left empty", Name());
    return;
  }
  // An empty list is accepted and makes Legacy() true, which selects the atlas.
  typeSprites.clear();
  for (const auto& entry : *it) {
    TileSprites face;
    face.Read(entry);
    typeSprites.push_back(std::move(face));
  }
}

}  // namespace Velonti::Mosaro
