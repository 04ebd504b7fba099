#pragma once
// The style of time tiles.
#include "board/TileImagedStyle.h"

namespace Velonti::Mosaro {

class TimeTileInfo : public TileImagedStyle {
 public:
  static constexpr const char* kTypeName = "TimeTileInfo";

  TimeTileInfo() : TileImagedStyle("Tiles/TimeTile") {}

  // Seconds on a time tile that is made without a time of its own.
  int32_t BonusTime = 0;

  // Legacy: face and body cut from the tile texture; otherwise as any picture style.
  std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& world) override;
  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
