/*
 * Supplies gem tile materials, either two cuts of the template's material in legacy mode or the
 * base style's, and reads the replacement style reference after the base data.
 */
#include "board/GemTileInfo.h"

namespace Velonti::Mosaro {

std::vector<platform::MaterialPtr> GemTileInfo::GetStyleMaterials(platform::SceneGraph& world) {
  if (!Legacy()) return TileImagedStyle::GetStyleMaterials(world);
  return TemplateMaterialCuts(world, {{{0.625f, 0.86f}, {0.125f, 0.1428f}}, {{0.75f, 0.875f}, {0.125f, 0.125f}}});
}

void GemTileInfo::Read(const nlohmann::json& data) {
  TileImagedStyle::Read(data);
  ReadReference(data, "GemReplacementTileStyle", GemReplacementTileStyle);
}

}  // namespace Velonti::Mosaro
