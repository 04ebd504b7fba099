#pragma once
// The board as a plain value: its tiles with their grid cells (layer, row and column in the
// board's own frame), face values and kinds, and the rules on that grid. A tile is free when at
// least one of its side cells along its row and one along its column are empty; tiles in other
// layers never block. Copying a state copies the board: the solver, the hint and the tools work
// on copies without touching a scene.
//
//   BoardState state({{{0, 0, 0}, 5}, {{0, 0, 1}, 5}, {{0, 0, 2}, 7}});
//   for (const BoardPair& pair : state.Pairs()) next = state.Apply(pair);
//
// Tiles are known by ids, given in the order they were added and never reused; a removed tile
// keeps its id (and its cell, so that it can be put back).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "board/TileType.h"

namespace Velonti::Mosaro {

struct BoardCell {
  int layer = 0;
  int row = 0;
  int column = 0;
  bool operator==(const BoardCell&) const = default;
};

struct BoardTile {
  BoardCell cell;
  int32_t value = 0;
  TileType kind = TileType::Simple;
};

// Two tiles of a state by id, first below second.
struct BoardPair {
  int first = -1;
  int second = -1;
  bool operator==(const BoardPair&) const = default;
};

class BoardState {
 public:
  // The most a cell index may be away from the origin along any axis: far beyond any board, and
  // small enough that the grid's extent always fits.
  static constexpr int kMaxCellIndex = 1 << 12;

  BoardState() = default;
  // Throws std::invalid_argument when two tiles share a cell or a cell is out of range.
  explicit BoardState(std::span<const BoardTile> tiles);
  BoardState(std::initializer_list<BoardTile> tiles) : BoardState(std::span<const BoardTile>(tiles.begin(), tiles.size())) {}

  // Adds a tile in play; returns its id. Throws std::invalid_argument when its cell is taken or
  // out of range.
  int Add(const BoardTile& tile);

  // Ids given so far (removed tiles included).
  int IdCount() const { return static_cast<int>(tiles_.size()); }
  // Tiles in play.
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  bool Has(int id) const { return id >= 0 && id < IdCount() && present_[static_cast<size_t>(id)] != 0; }
  const BoardTile& At(int id) const { return tiles_.at(static_cast<size_t>(id)); }
  // The tile in play in the cell, or -1.
  int TileAt(const BoardCell& cell) const;

  // The free-tile rule. A tile not in play is not free.
  bool IsFree(int id) const;
  // Time, wild and gem tiles; a gem replacement tile is not one of them.
  static bool IsSpecial(TileType kind);
  // The match rule: special tiles match exactly their own kind, others by value.
  static bool Matches(const BoardTile& a, const BoardTile& b);
  // What two tiles must share to match: equal keys match.
  static uint64_t MatchKey(const BoardTile& tile);
  // The free matching pairs, by the first tile's id and then the second's.
  std::vector<BoardPair> Pairs() const;
  // True when some free pair matches; also for fewer than 3 tiles.
  bool HasPosibleMatchPairs() const;
  // The state after the pair has left. Throws std::invalid_argument when a tile of it is not in
  // play or they are one tile. Whether they are free and match is not asked (the game forces
  // pairs too).
  BoardState Apply(BoardPair pair) const;

  // In place: a tile leaves its cell, or comes back to it (its cell must be empty).
  void Remove(int id);
  void Restore(int id);
  // Tiles move to new cells, all at once (they may take each other's cells). Throws
  // std::invalid_argument, before changing anything, when two tiles would end in one cell.
  void Move(std::span<const std::pair<int, BoardCell>> moves);
  // A tile takes a new face (a special-tile replacement).
  void SetFace(int id, int32_t value, TileType kind);

  // Which tiles are in play, as a hash (equal sets of ids give equal keys).
  uint64_t Key() const { return key_; }
  static uint64_t IdKey(int id);

 private:
  size_t Index(const BoardCell& cell) const;
  bool Inside(const BoardCell& cell) const;
  // Makes room for the cell (the grid keeps an empty border around every tile).
  void Fit(const BoardCell& cell);
  static void CheckRange(const BoardCell& cell);
  bool BlockedAt(size_t index) const;

  std::vector<BoardTile> tiles_;
  std::vector<uint8_t> present_;
  int count_ = 0;
  uint64_t key_ = 0;
  // The grid: tile id by cell, -1 for an empty cell, over a box that holds every cell with an
  // empty border; layer-major, then row, then column.
  std::vector<int32_t> grid_;
  BoardCell low_{};  // the box's first cell
  int layers_ = 0;
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace Velonti::Mosaro
