/*
 * Holds the tiles of a board by id together with a dense grid of cells, so that finding a tile or
 * testing whether it is free takes a few array reads. Add, Remove, Restore and Move keep the grid,
 * the present flags, the count and the key in step. A removed tile keeps its record, which lets
 * Restore put it back and keeps ids stable. Fit enlarges the grid when needed and keeps an empty
 * border around the tiles' rows and columns, on which the neighbour tests depend.
 */
#include "board/BoardState.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

namespace Velonti::Mosaro {
namespace {

// The grid never grows beyond this many cells (16 MiB): a board spread wider than that is no
// board the builder makes.
constexpr size_t kMaxGridCells = size_t{1} << 22;
// Room added on every side when the grid grows, so that a column shift does not regrow it.
constexpr int kSlack = 2;

// A small open-addressing set of match keys, reused from test to test.
struct KeySet {
  // A slot's key means something only where used is 1; Reset clears the marks and may leave old
  // keys behind.
  std::vector<uint64_t> slots;
  std::vector<uint8_t> used;
  size_t mask = 0;

  // Picks a power of two at least twice the expected count, so 20 keys get 64 slots. With no more
  // keys than expected, at least half the slots stay empty and the probing in Insert ends.
  void Reset(size_t expected) {
    size_t size = 16;
    while (size < expected * 2) size <<= 1;
    if (slots.size() != size) {
      slots.assign(size, 0);
      used.assign(size, 0);
    } else {
      std::fill(used.begin(), used.end(), uint8_t{0});
    }
    mask = size - 1;
  }
  // False when the key was there already.
  bool Insert(uint64_t key) {
    // The mask works as a remainder because the size is a power of two; the shift brings down
    // better mixed bits of the product.
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (used[slot]) {
      if (slots[slot] == key) return false;
      slot = (slot + 1) & mask;
    }
    used[slot] = 1;
    slots[slot] = key;
    return true;
  }
};

}  // namespace

BoardState::BoardState(std::span<const BoardTile> tiles) {
  tiles_.reserve(tiles.size());
  present_.reserve(tiles.size());
  for (const BoardTile& tile : tiles) Add(tile);
}

// These keys are combined by XOR into key_, so removing and restoring a tile cancel out and the
// order of removals does not matter. The key tells which ids are in play, not their cells or
// faces.
uint64_t BoardState::IdKey(int id) {
  // splitmix64 of the id: a well-spread key per id.
  uint64_t z = static_cast<uint64_t>(id) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool BoardState::IsSpecial(TileType kind) {
  return kind == TileType::SpecialTime || kind == TileType::SpecialWild || kind == TileType::SpecialGem;
}

// Two tiles have equal keys exactly when Matches accepts them. Bit 40 keeps special tiles apart
// from plain values, which fill only the low 32 bits.
uint64_t BoardState::MatchKey(const BoardTile& tile) {
  // Their kind for special tiles, their value otherwise.
  if (IsSpecial(tile.kind)) return (uint64_t{1} << 40) | static_cast<uint32_t>(tile.kind);
  return static_cast<uint32_t>(tile.value);
}

bool BoardState::Matches(const BoardTile& a, const BoardTile& b) {
  if (IsSpecial(a.kind) || IsSpecial(b.kind)) return a.kind == b.kind;
  return a.value == b.value;
}

void BoardState::CheckRange(const BoardCell& cell) {
  for (int v : {cell.layer, cell.row, cell.column}) {
    if (v < -kMaxCellIndex || v > kMaxCellIndex) {
      throw std::invalid_argument("BoardState: a cell index out of range: " + std::to_string(v));
    }
  }
}

// Stricter than being in the box: the outermost rows and columns are refused, so with low_.row 0
// and 5 rows only rows 1 to 3 pass. Layers need no border, since tiles are not blocked across
// layers.
bool BoardState::Inside(const BoardCell& cell) const {
  return cell.layer >= low_.layer && cell.layer < low_.layer + layers_ && cell.row > low_.row &&
         cell.row < low_.row + rows_ - 1 && cell.column > low_.column && cell.column < low_.column + columns_ - 1;
}

// Valid only for cells in the box. With low_ at zero, 5 rows and 6 columns, layer 1, row 2, column
// 3 gives (1 * 5 + 2) * 6 + 3 = 45; a step in the column is 1 and a step in the row is 6.
size_t BoardState::Index(const BoardCell& cell) const {
  return (static_cast<size_t>(cell.layer - low_.layer) * static_cast<size_t>(rows_) +
          static_cast<size_t>(cell.row - low_.row)) *
             static_cast<size_t>(columns_) +
         static_cast<size_t>(cell.column - low_.column);
}

void BoardState::Fit(const BoardCell& cell) {
  if (!grid_.empty() && Inside(cell)) return;
  // One cell of border plus the slack on each side: a first tile at row 0 gets rows -3 to 3.
  BoardCell low{cell.layer, cell.row - 1 - kSlack, cell.column - 1 - kSlack};
  BoardCell high{cell.layer, cell.row + 1 + kSlack, cell.column + 1 + kSlack};
  const auto count = [](const BoardCell& from, const BoardCell& to) {
    return static_cast<size_t>(to.layer - from.layer + 1) * static_cast<size_t>(to.row - from.row + 1) *
           static_cast<size_t>(to.column - from.column + 1);
  };
  if (!grid_.empty()) {
    const BoardCell oldHigh{low_.layer + layers_ - 1, low_.row + rows_ - 1, low_.column + columns_ - 1};
    const BoardCell tightLow{std::min(low.layer, low_.layer), std::min(low.row, low_.row), std::min(low.column, low_.column)};
    const BoardCell tightHigh{std::max(high.layer, oldHigh.layer), std::max(high.row, oldHigh.row),
                              std::max(high.column, oldHigh.column)};
    // A board made tile by tile grows its box again and again: on each side it grows, it takes
    // as much room again as the box had along that axis, so that growing costs time linear in
    // the tiles however many layers and rows come. Without that room when it would not fit.
    const auto grow = [](int tight, int old, int extent, int direction) {
      // With rows -3 to 3, a tile at row 3 needs the box up to 6 and gets 6 + 7 = 13, while the
      // side that did not move stays at -3.
      return tight == old ? tight : tight + direction * extent;
    };
    low = {grow(tightLow.layer, low_.layer, layers_, -1), grow(tightLow.row, low_.row, rows_, -1),
           grow(tightLow.column, low_.column, columns_, -1)};
    high = {grow(tightHigh.layer, oldHigh.layer, layers_, 1), grow(tightHigh.row, oldHigh.row, rows_, 1),
            grow(tightHigh.column, oldHigh.column, columns_, 1)};
    if (count(low, high) > kMaxGridCells) {
      low = tightLow;
      high = tightHigh;
    }
  }
  const size_t cells = count(low, high);
  // Thrown before a member is changed, so the board stays as it was.
  if (cells > kMaxGridCells) throw std::length_error("BoardState: the tiles are spread too far for a board");
  low_ = low;
  layers_ = high.layer - low.layer + 1;
  rows_ = high.row - low.row + 1;
  columns_ = high.column - low.column + 1;
  grid_.assign(cells, -1);
  for (size_t id = 0; id < tiles_.size(); ++id) {
    if (present_[id]) grid_[Index(tiles_[id].cell)] = static_cast<int32_t>(id);
  }
}

int BoardState::Add(const BoardTile& tile) {
  CheckRange(tile.cell);
  if (TileAt(tile.cell) >= 0) throw std::invalid_argument("BoardState: two tiles in one cell");
  // Fit comes before the tile is stored, as its rebuild covers only the tiles already there; the
  // new one is written into the grid at the end.
  Fit(tile.cell);
  const int id = IdCount();
  tiles_.push_back(tile);
  present_.push_back(1);
  ++count_;
  key_ ^= IdKey(id);
  grid_[Index(tile.cell)] = id;
  return id;
}

// Accepts cells outside the box and the border too, and reports them as empty.
int BoardState::TileAt(const BoardCell& cell) const {
  if (grid_.empty() || cell.layer < low_.layer || cell.layer >= low_.layer + layers_ || cell.row < low_.row ||
      cell.row >= low_.row + rows_ || cell.column < low_.column || cell.column >= low_.column + columns_) {
    return -1;
  }
  return grid_[Index(cell)];
}

// Blocked means both neighbours taken in the row, or both in the column; one taken on the left and
// one above leave the tile free. The index must belong to a cell that passes Inside, or the reads
// would leave the grid or wrap into another row.
bool BoardState::BlockedAt(size_t index) const {
  const size_t across = static_cast<size_t>(columns_);
  return (grid_[index - 1] >= 0 && grid_[index + 1] >= 0) || (grid_[index - across] >= 0 && grid_[index + across] >= 0);
}

bool BoardState::IsFree(int id) const {
  if (!Has(id)) return false;
  return !BlockedAt(Index(tiles_[static_cast<size_t>(id)].cell));
}

std::vector<BoardPair> BoardState::Pairs() const {
  std::vector<std::pair<uint64_t, int>> free;
  for (int id = 0; id < IdCount(); ++id) {
    if (IsFree(id)) free.emplace_back(MatchKey(tiles_[static_cast<size_t>(id)]), id);
  }
  // Sorting by key brings equal faces together with their ids ascending, so the first id of a pair
  // is the smaller one. Four free tiles of one face give 6 pairs.
  std::sort(free.begin(), free.end());
  std::vector<BoardPair> pairs;
  for (size_t start = 0; start < free.size();) {
    size_t end = start;
    while (end < free.size() && free[end].first == free[start].first) ++end;
    for (size_t i = start; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) pairs.push_back({free[i].second, free[j].second});
    }
    start = end;
  }
  // Puts the result in the order of ids, whatever the keys were.
  std::sort(pairs.begin(), pairs.end(),
            [](const BoardPair& a, const BoardPair& b) { return std::pair(a.first, a.second) < std::pair(b.first, b.second); });
  return pairs;
}

bool BoardState::HasPosibleMatchPairs() const {
  // Blocking a tile takes two others, so below three tiles all are free; the faces are not
  // compared here.
  if (count_ < 3) return true;
  // Kept per thread so that its memory is reused between calls; Reset makes it empty each time.
  thread_local KeySet seen;
  seen.Reset(static_cast<size_t>(count_));
  for (size_t id = 0; id < tiles_.size(); ++id) {
    if (!present_[id]) continue;
    const BoardTile& tile = tiles_[id];
    if (BlockedAt(Index(tile.cell))) continue;
    // A key seen before means two free tiles that match, so the scan stops at the first repeat.
    if (!seen.Insert(MatchKey(tile))) return true;
  }
  return false;
}

BoardState BoardState::Apply(BoardPair pair) const {
  // Checked here because Remove passes over ids not in play without a word. Whether the two match
  // or are free is left to the caller.
  if (pair.first == pair.second || !Has(pair.first) || !Has(pair.second)) {
    throw std::invalid_argument("BoardState::Apply: the pair is not two tiles in play");
  }
  BoardState next = *this;
  next.Remove(pair.first);
  next.Remove(pair.second);
  return next;
}

void BoardState::Remove(int id) {
  if (!Has(id)) return;
  const size_t at = static_cast<size_t>(id);
  grid_[Index(tiles_[at].cell)] = -1;
  present_[at] = 0;
  --count_;
  key_ ^= IdKey(id);
}

void BoardState::Restore(int id) {
  if (id < 0 || id >= IdCount() || Has(id)) return;
  const size_t at = static_cast<size_t>(id);
  // Another tile may have been added or moved into the cell since this one was removed.
  if (TileAt(tiles_[at].cell) >= 0) throw std::invalid_argument("BoardState::Restore: the tile's cell is taken");
  grid_[Index(tiles_[at].cell)] = id;
  present_[at] = 1;
  ++count_;
  key_ ^= IdKey(id);
}

// All the checks run before a tile is moved, so a refused list leaves the tiles where they were.
void BoardState::Move(std::span<const std::pair<int, BoardCell>> moves) {
  // Checked first: the moved tiles' old cells count as empty, the others' as taken.
  std::vector<BoardCell> targets;
  targets.reserve(moves.size());
  for (const auto& [id, cell] : moves) {
    if (!Has(id)) throw std::invalid_argument("BoardState::Move: a tile not in play");
    CheckRange(cell);
    targets.push_back(cell);
  }
  std::vector<int> moved;
  for (const auto& [id, cell] : moves) moved.push_back(id);
  std::sort(moved.begin(), moved.end());
  if (std::adjacent_find(moved.begin(), moved.end()) != moved.end()) {
    throw std::invalid_argument("BoardState::Move: a tile moved twice");
  }
  std::vector<BoardCell> sorted = targets;
  const auto order = [](const BoardCell& a, const BoardCell& b) {
    return std::tuple(a.layer, a.row, a.column) < std::tuple(b.layer, b.row, b.column);
  };
  std::sort(sorted.begin(), sorted.end(), order);
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    throw std::invalid_argument("BoardState::Move: two tiles into one cell");
  }
  for (const BoardCell& cell : targets) {
    const int there = TileAt(cell);
    // A cell held by a tile that moves too is allowed, so two tiles can swap places or a whole row
    // can shift by one.
    if (there >= 0 && !std::binary_search(moved.begin(), moved.end(), there)) {
      throw std::invalid_argument("BoardState::Move: a tile into a taken cell");
    }
  }
  // Room first (growing rebuilds the grid from the cells as they are), then the moves.
  for (const BoardCell& cell : targets) Fit(cell);
  // All old cells are emptied before a new one is filled. In a single pass, a tile moved into its
  // neighbour's cell would be wiped when that neighbour's old cell is cleared.
  for (const auto& [id, cell] : moves) grid_[Index(tiles_[static_cast<size_t>(id)].cell)] = -1;
  for (const auto& [id, cell] : moves) {
    tiles_[static_cast<size_t>(id)].cell = cell;
    grid_[Index(cell)] = id;
  }
}

void BoardState::SetFace(int id, int32_t value, TileType kind) {
  // Throws for an id that was never added, a negative one included, but accepts a tile that has
  // been removed. The key stays the same, as it does not cover faces.
  BoardTile& tile = tiles_.at(static_cast<size_t>(id));
  tile.value = value;
  tile.kind = kind;
}

}  // namespace Velonti::Mosaro
