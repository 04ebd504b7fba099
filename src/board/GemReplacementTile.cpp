#include "board/GemReplacementTile.h"

namespace Velonti::Mosaro {

void GemReplacementTile::OnCreate() {
  Tile::OnCreate();
  InitMaterial = MainMaterial;
  // Without a renderer or materials, mainMaterial stays unchanged.
  if (platform::Renderer* renderer = cachedRender.Get(); renderer && renderer->MaterialCount() > 0) {
    mainMaterial = renderer->Materials().front();
  }
}

void GemReplacementTile::SetParentTile(Tile& tile) {
  ParentTile = &tile;
  ParentStyle = tile.Style;
  ParentValue = tile.Value;
}

}  // namespace Velonti::Mosaro
