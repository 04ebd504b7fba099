#pragma once
// The base of the tiles with a bonus. Special tiles match only a tile of their own class.
#include "board/TileImaged.h"

namespace Velonti::Mosaro {

class SpecialTile : public TileImaged {
 public:
  static constexpr const char* kTypeName = "SpecialTile";

  // The Value that special tiles of a kind carry once placed on a board.
  virtual int32_t SpecialValue() const { return 100; }
  virtual void GetBonus() {}

 protected:
  // Preview copies show no effects: the child named "Particles" goes.
  void DestroyParticles();
};

}  // namespace Velonti::Mosaro
