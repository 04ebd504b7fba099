#pragma once
// A tile with a plain colour face.
#include "board/Tile.h"

namespace Velonti::Mosaro {

class TileColored : public Tile {
 public:
  static constexpr const char* kTypeName = "TileColored";

  void OnCreate() override;
  // Without a prepared face material, colours the main material with the style's colour of
  // TargetID (wrapping around, logged, when the id is beyond the list).
  void Init() override;
};

}  // namespace Velonti::Mosaro
