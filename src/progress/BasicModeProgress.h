#pragma once
// The saved state of a game of one mode. This holds what a board needs to be rebuilt; the rest
// of the record (score, clock, level counters) joins it with the progress store.
#include <vector>

#include "progress/TileSerializationInfo.h"

namespace Velonti::Mosaro {

class BasicModeProgress {
 public:
  virtual ~BasicModeProgress() = default;

  // Every tile of the board, in the board's tile order; when not empty the board is rebuilt
  // from it instead of loading a fresh level.
  std::vector<TileSerializationInfo> TilesInfo;
  float InitialRotation = 0.0f;  // degrees
  float CurrentRotation = 0.0f;  // degrees
};

}  // namespace Velonti::Mosaro
