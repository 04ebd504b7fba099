#pragma once
// The styles of one mode: the style of the ordinary tiles, those of the three special tiles,
// the effect spawned where a tile disappears and the tile sounds. In JSON every entry is the
// resource path of its asset or template.
#include "board/AssetReference.h"
#include "board/GemTileInfo.h"
#include "board/TileAudioClips.h"
#include "board/TileStyle.h"
#include "board/TileType.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"

namespace Velonti::Mosaro {

class TileStyleSet : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "TileStyleSet";

  AssetReference<TileStyle> MainStyle;
  AssetReference<TimeTileInfo> SpecialTimeTileInfo;
  AssetReference<WildTileInfo> SpecialWildTileInfo;
  AssetReference<GemTileInfo> SpecialGemTileInfo;
  TemplateReference Particles;
  AssetReference<TileAudioClips> AudioClips;

  // Sets MainStyle's TargetID to the face id and returns MainStyle (shared by all ordinary
  // tiles); none when the set has no main style.
  TileStyle* GetStyleById(int faceId);
  // The style of a special kind; none for any other kind.
  TileStyle* GetSpecialTileInfo(TileType type) const;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
