#pragma once
// Stands in for an ordinary tile while the gem bonus lasts; any two of them match (they keep
// Value 0). It is not a special tile.
#include "board/Tile.h"

namespace Velonti::Mosaro {

class GemReplacementTile : public Tile {
 public:
  static constexpr const char* kTypeName = "GemReplacementTile";

  platform::Handle<Tile> ParentTile;
  platform::Handle<TileStyle> ParentStyle;
  int32_t ParentValue = 0;
  // The material set in the tile template.
  platform::MaterialPtr MainMaterial;

  TileType Type() const override { return TileType::SpecialGemReplaced; }

  // Makes MainMaterial the InitMaterial and keeps the renderer's own material as main material.
  void OnCreate() override;
  // Records the tile this one replaces: the tile, its style and its Value.
  void SetParentTile(Tile& tile);
};

}  // namespace Velonti::Mosaro
