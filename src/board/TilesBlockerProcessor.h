#pragma once
// The free-tile rule and the stuck test. A tile is blocked when exactly two tiles sit next to
// it along one of its two horizontal axes (which turn with the board).
#include "board/Tile.h"

namespace Velonti::Mosaro {

class TilesGroup;

class TilesBlockerProcessor {
 public:
  // Radius around a tile's centre within which other tiles count as neighbours.
  static constexpr float kReachRadius = 1.2f;
  // Minimum absolute cosine between the direction to a neighbour and a horizontal axis.
  static constexpr float kAxisThreshold = 0.9f;

  static bool IsTileBlocked(const Tile& tile);
  // True when some pair could still be matched (always for fewer than 3 tiles).
  static bool HasPosibleMatchPairs(const TilesGroup& group);
};

}  // namespace Velonti::Mosaro
