/*
 * Turns a live tile into its saved record, using the tile's class to decide which of the
 * type-specific fields to fill.
 */
#include "board/TileSerializationInfo.h"

#include "board/GemReplacementTile.h"
#include "board/TimeTile.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

TileSerializationInfo TileSerializationInfo::FromTile(const Tile& tile) {
  TileSerializationInfo info;
  info.Type = tile.Type();
  info.Position = tile.Object().Position();
  info.Value = tile.Value;
  if (const auto* time = dynamic_cast<const TimeTile*>(&tile)) info.TimeLeft = time->GetTimeBonus();
  if (const auto* gem = dynamic_cast<const GemReplacementTile*>(&tile)) info.ParentValue = gem->ParentValue;
  // Face is still at its default of -1 here.
  return info;
}

}  // namespace Velonti::Mosaro
