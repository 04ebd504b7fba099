#pragma once
// A special tile whose matched pair starts the gem bonus.
#include "board/SpecialTile.h"

namespace Velonti::Mosaro {

class GemTile : public SpecialTile {
 public:
  static constexpr const char* kTypeName = "GemTile";

  TileType Type() const override { return TileType::SpecialGem; }
  int32_t SpecialValue() const override { return 103; }
  void PrepareToPreview() override { DestroyParticles(); }
};

}  // namespace Velonti::Mosaro
