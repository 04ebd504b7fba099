#pragma once
// The style of the tiles that stand in for ordinary tiles while the gem bonus lasts. It has a
// class of its own so that it never finds another style's prepared materials: gem replacement
// tiles show the material of their template.
#include "board/TileStyle.h"

namespace Velonti::Mosaro {

class GemReplacementTileStyle : public TileStyle {
 public:
  static constexpr const char* kTypeName = "GemReplacementTileStyle";

  GemReplacementTileStyle() : TileStyle("Tiles/GemReplacementTile") {}
};

}  // namespace Velonti::Mosaro
