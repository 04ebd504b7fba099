#pragma once
// The free-tile rule and the stuck test. A tile is blocked when exactly two tiles sit next to
// it along one of its two horizontal axes (which turn with the board). On the board's grid that
// is the rule of BoardState, and the board answers from its state; a tile off the grid (in
// flight) is asked of the scene with an overlap-sphere query.
#include "board/Tile.h"

namespace platform {
class PhysicsWorld;
}

namespace Velonti::Mosaro {

class TilesGroup;

class TilesBlockerProcessor {
 public:
  // Radius around a tile's centre within which other tiles count as neighbours.
  static constexpr float kReachRadius = 1.2f;
  // Minimum absolute cosine between the direction to a neighbour and a horizontal axis.
  static constexpr float kAxisThreshold = 0.9f;

  // The tile's board answers (a tile on no board is not blocked).
  static bool IsTileBlocked(const Tile& tile);
  // The sphere-and-box form: the hit volumes of the world within reach of the tile.
  static bool IsTileBlocked(const Tile& tile, platform::PhysicsWorld& physics);
  // True when some pair could still be matched (always for fewer than 3 tiles).
  static bool HasPosibleMatchPairs(const TilesGroup& group);
};

}  // namespace Velonti::Mosaro
