/*
 * Looks up the style for an ordinary or special tile and reads the set's references from JSON.
 */
#include "board/TileStyleSet.h"

namespace Velonti::Mosaro {

TileStyle* TileStyleSet::GetStyleById(int faceId) {
  TileStyle* style = MainStyle.Get();
  // This writes to the one shared style, so the next call overwrites the id. A tile must read its
  // TargetID before another face is requested.
  if (style) style->TargetID = faceId;
  return style;
}

// Unlike GetStyleById, this leaves the style's TargetID as it is.
TileStyle* TileStyleSet::GetSpecialTileInfo(TileType type) const {
  switch (type) {
    case TileType::SpecialTime:
      return SpecialTimeTileInfo.Get();
    case TileType::SpecialWild:
      return SpecialWildTileInfo.Get();
    case TileType::SpecialGem:
      return SpecialGemTileInfo.Get();
    default:
      return nullptr;
  }
}

void TileStyleSet::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  ReadReference(data, "MainStyle", MainStyle);
  ReadReference(data, "SpecialTimeTileInfo", SpecialTimeTileInfo);
  ReadReference(data, "SpecialWildTileInfo", SpecialWildTileInfo);
  ReadReference(data, "SpecialGemTileInfo", SpecialGemTileInfo);
  ReadReference(data, "Particles", Particles);
  ReadReference(data, "AudioClips", AudioClips);
}

}  // namespace Velonti::Mosaro
