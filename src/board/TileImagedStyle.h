#pragma once
// Tiles with a picture face: either faces cut from one atlas texture of 8 columns by 7 rows
// (legacy, no type sprites) or one sprite per material slot and face id.
//
// JSON adds to the base style: "ReplaceUVs": bool, "tileTexture": path, "tileTexturePath": path,
// "typeSprites": [TileSprites, ...] (one entry per face id), "faceSuits": {"suits": n,
// "symbols": m} (the faces come in n suits of m symbols, face id = suit × m + symbol, and the
// builder mixes the suits on every board: BoardFaces).
#include <glm/vec2.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "board/BoardFaces.h"
#include "board/TileSprites.h"
#include "board/TileStyle.h"

namespace Velonti::Mosaro {

class TileImagedStyle : public TileStyle {
 public:
  static constexpr const char* kTypeName = "TileImagedStyle";

  TileImagedStyle() = default;
  explicit TileImagedStyle(std::string defaultTemplatePath) : TileStyle(std::move(defaultTemplatePath)) {}

  // A picture tile without a prepared face material cuts its face out of the atlas itself.
  bool ReplaceUVs = false;
  TextureReference tileTexture;
  std::string tileTexturePath;
  std::vector<TileSprites> typeSprites;
  // How the faces are laid out in suits; none by default (the faces are shown as the level says).
  FaceSuits faceSuits;

  // The texture when set, else the texture at tileTexturePath when that is not empty, else none.
  std::shared_ptr<const platform::Texture> TileTexture() const;

  bool Legacy() const override { return typeSprites.empty(); }
  std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& world) override;
  // 56 atlas materials, one per face id; entry 48 (kAtlasFaces) doubles as the body of picture
  // tiles, so an atlas holds faces 0..47.
  static constexpr int kAtlasFaces = 48;
  std::vector<platform::MaterialPtr> LegacyGetMaterials() override;

  void Read(const nlohmann::json& data) override;

  // The atlas cut of face id i on "_MainTex" (single precision, as the faces were laid out).
  static constexpr float kAtlasColumn = 0.125f;
  static constexpr float kAtlasRow = -0.14285715f;  // -1/7
  static glm::vec2 AtlasScale() { return {kAtlasColumn, kAtlasRow}; }
  static glm::vec2 AtlasOffset(int faceId);
  static void ApplyAtlasFace(platform::Material& material, int faceId);

 protected:
  struct TextureCut {
    glm::vec2 offset;
    glm::vec2 scale;
  };
  // Copies of the template renderer's shared material with the tile texture on "_MainTex",
  // one per cut (the two-material lists of the special styles).
  std::vector<platform::MaterialPtr> TemplateMaterialCuts(platform::SceneGraph& world, std::initializer_list<TextureCut> cuts);

 private:
  void ReadFaceSuits(const nlohmann::json& data);

  mutable TextureReference byPath_;
};

}  // namespace Velonti::Mosaro
