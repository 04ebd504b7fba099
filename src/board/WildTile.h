#pragma once
// A special tile whose matched pair removes the largest group of equal tiles.
#include "board/SpecialTile.h"

namespace Velonti::Mosaro {

class WildTile : public SpecialTile {
 public:
  static constexpr const char* kTypeName = "WildTile";

  TileType Type() const override { return TileType::SpecialWild; }
  int32_t SpecialValue() const override { return 102; }
  void PrepareToPreview() override { DestroyParticles(); }
};

}  // namespace Velonti::Mosaro
