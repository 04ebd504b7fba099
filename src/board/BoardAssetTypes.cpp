// The configuration asset types of the board, known to the content service by their class name.
#include "board/AssetReference.h"
#include "board/GemReplacementTileStyle.h"
#include "board/GemTileInfo.h"
#include "board/TileAudioClips.h"
#include "board/TileColoredStyle.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyle.h"
#include "board/TileStyleSet.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"

namespace Velonti::Mosaro {
namespace {

template <typename T>
void Ensure(platform::Resources& content) {
  if (!content.HasAssetType(T::kTypeName)) content.RegisterAssetType<T>();
}

}  // namespace

void RegisterBoardAssetTypes(platform::Resources& content) {
  Ensure<TileStyle>(content);
  Ensure<TileColoredStyle>(content);
  Ensure<TileImagedStyle>(content);
  Ensure<TimeTileInfo>(content);
  Ensure<WildTileInfo>(content);
  Ensure<GemTileInfo>(content);
  Ensure<GemReplacementTileStyle>(content);
  Ensure<TileStyleSet>(content);
  Ensure<TileAudioClips>(content);
}

}  // namespace Velonti::Mosaro
