#pragma once
// One tile of a saved board.
#include <glm/vec3.hpp>

#include <span>

#include "board/TileType.h"

namespace Velonti::Mosaro {

class Tile;

struct TileSerializationInfo {
  TileType Type = TileType::Simple;
  glm::vec3 Position{0.0f};  // scene position of the resting tile
  int Value = 0;
  float TimeLeft = 0.0f;     // time tiles: the seconds left on them
  int ParentValue = 0;       // gem replacement tiles: the value of the tile they stand in for
  // The face the tile (a gem replacement tile: the tile it stands in for) showed when that is
  // not its value's own (a board that mixes its suits, BoardFaces); -1: its value's own. Written
  // only when set, so records of boards that do not mix read and write as before.
  int Face = -1;

  // Type, position and value of the tile, and the one of TimeLeft and ParentValue that
  // belongs to its type.
  static TileSerializationInfo FromTile(const Tile& tile);

  friend bool operator==(const TileSerializationInfo&, const TileSerializationInfo&) = default;
};

// A saved board as the builder restores it: the tiles in the board's order and the stack's
// rotations (degrees). The tiles are the caller's, for the length of the build.
struct SavedBoard {
  std::span<const TileSerializationInfo> Tiles;
  float InitialRotation = 0.0f;
  float CurrentRotation = 0.0f;
};

}  // namespace Velonti::Mosaro
