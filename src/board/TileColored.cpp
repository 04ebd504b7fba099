/*
 * Paints a tile's first material with a colour from its TileColoredStyle. OnCreate stores the
 * material that Init later colours, so a renderer without materials leaves Init nothing to paint.
 */
#include "board/TileColored.h"

#include "board/TileColoredStyle.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

void TileColored::OnCreate() {
  Tile::OnCreate();
  if (platform::Renderer* renderer = cachedRender.Get(); renderer && renderer->MaterialCount() > 0) {
    mainMaterial = renderer->Materials().front();
  }
}

void TileColored::Init() {
  Tile::Init();
  if (InitMaterial) return;
  const auto* style = dynamic_cast<const TileColoredStyle*>(Style.Get());
  if (!style) return;
  const int count = static_cast<int>(style->Colors.size());
  if (count == 0) {
    platform::log::Error("Style '{}' has no colours", style->Name());
    return;
  }
  int id = style->TargetID.value_or(0);
  if (id >= count || id < 0) {
    platform::log::Error("Target color ID greater that Colors count");
    // Adding count before the second modulo lifts negative remainders: with 5 colours, id 7
    // becomes 2 and id -1 becomes 4.
    id = ((id % count) + count) % count;
  }
  if (mainMaterial) mainMaterial->SetColor("_Color", style->Colors[static_cast<size_t>(id)]);
}

}  // namespace Velonti::Mosaro
