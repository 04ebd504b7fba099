/*
 * Reads a time tile's style from JSON, the base fields first and then BonusTime, and supplies its
 * materials: two template cuts when legacy, otherwise the base style's.
 */
#include "board/TimeTileInfo.h"

#include "platform/content/AssetFields.h"

namespace Velonti::Mosaro {

std::vector<platform::MaterialPtr> TimeTileInfo::GetStyleMaterials(platform::SceneGraph& world) {
  if (!Legacy()) return TileImagedStyle::GetStyleMaterials(world);
  return TemplateMaterialCuts(world, {{{0.125f, 0.859f}, {0.125f, 0.15f}}, {{0.25f, 0.86f}, {0.125f, 0.1428f}}});
}

void TimeTileInfo::Read(const nlohmann::json& data) {
  TileImagedStyle::Read(data);
  platform::fields::Read(data, "BonusTime", BonusTime);
}

}  // namespace Velonti::Mosaro
