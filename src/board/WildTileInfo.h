#pragma once
// The style of wild tiles.
#include "board/TileImagedStyle.h"

namespace Velonti::Mosaro {

class WildTileInfo : public TileImagedStyle {
 public:
  static constexpr const char* kTypeName = "WildTileInfo";

  WildTileInfo() : TileImagedStyle("Tiles/WildTile") {}

  // Legacy: face and body cut from the tile texture; otherwise as any picture style.
  std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& world) override;
};

}  // namespace Velonti::Mosaro
