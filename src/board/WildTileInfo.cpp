/*
 * Supplies the materials of wild tiles: two cuts of the template material when legacy, otherwise
 * the base style's.
 */
#include "board/WildTileInfo.h"

namespace Velonti::Mosaro {

std::vector<platform::MaterialPtr> WildTileInfo::GetStyleMaterials(platform::SceneGraph& world) {
  if (!Legacy()) return TileImagedStyle::GetStyleMaterials(world);
  return TemplateMaterialCuts(world, {{{0.375f, 0.86f}, {0.125f, -0.1428571f}}, {{0.5f, 0.875f}, {0.125f, 0.125f}}});
}

}  // namespace Velonti::Mosaro
