#pragma once
// The style of gem tiles, with the style of the gem replacement tiles.
#include "board/GemReplacementTileStyle.h"
#include "board/TileImagedStyle.h"

namespace Velonti::Mosaro {

class GemTileInfo : public TileImagedStyle {
 public:
  static constexpr const char* kTypeName = "GemTileInfo";

  GemTileInfo() : TileImagedStyle("Tiles/GemTile") {}

  AssetReference<::Velonti::Mosaro::GemReplacementTileStyle> GemReplacementTileStyle;

  // Legacy: face and body cut from the tile texture; otherwise as any picture style.
  std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& world) override;
  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
