#include "board/TimeTile.h"

#include "board/TimeTileInfo.h"

namespace Velonti::Mosaro {

void TimeTile::Init() {
  TileImaged::Init();
  if (const auto* style = dynamic_cast<const TimeTileInfo*>(Style.Get()); style && remainingTime == 0.0f) {
    remainingTime = static_cast<float>(style->BonusTime);
  }
}

void TimeTile::OnAnimationDestroyDone() {
  SpecialTile::OnAnimationDestroyDone();
  remainingTime = 0.0f;
}

}  // namespace Velonti::Mosaro
