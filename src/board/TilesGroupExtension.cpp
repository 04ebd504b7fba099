/*
 * Answers read-only questions about a board: which tiles share a value, which value has the most
 * tiles, and which pair could be taken now. The grouping made by GetSortedTilesByValue feeds both
 * GetTilesWithMaxCount and GetMatchPair, so neither sees tiles reserved by a special effect.
 * GetHintPair asks the solver first and falls back on GetMatchPair.
 */
#include "board/TilesGroupExtension.h"

#include <unordered_map>

#include "board/TilesBlockerProcessor.h"
#include "board/BoardSolver.h"
#include "board/TilesGroup.h"

namespace Velonti::Mosaro {

TilesByValue TilesGroupExtension::GetSortedTilesByValue(const TilesGroup& group) {
  TilesByValue sorted;
  std::unordered_map<int32_t, size_t> indexOfValue;
  for (const TileHandle& handle : group.Tiles) {
    Tile* tile = handle.Get();
    if (!tile || tile->IsReservedBySpecial) continue;
    // Values 7, 3, 7 give group 7 with two tiles, then group 3 with one; the map holds each
    // group's index in sorted.
    const auto [entry, added] = indexOfValue.try_emplace(tile->Value, sorted.size());
    if (added) sorted.emplace_back(tile->Value, std::vector<Tile*>{});
    sorted[entry->second].second.push_back(tile);
  }
  return sorted;
}

std::vector<Tile*> TilesGroupExtension::GetTilesWithMaxCount(const TilesGroup& group) {
  TilesByValue sorted = GetSortedTilesByValue(group);
  std::vector<Tile*>* largest = nullptr;
  for (auto& [value, tiles] : sorted) {
    if (!largest || tiles.size() > largest->size()) largest = &tiles;
  }
  return largest ? std::move(*largest) : std::vector<Tile*>{};
}

std::optional<std::pair<Tile*, Tile*>> TilesGroupExtension::GetMatchPair(const TilesGroup& group) {
  if (!TilesBlockerProcessor::HasPosibleMatchPairs(group)) return std::nullopt;
  std::vector<Tile*> free;
  for (const auto& [value, tiles] : GetSortedTilesByValue(group)) {
    free.clear();
    for (Tile* tile : tiles) {
      if (tile->IsBlocked()) continue;
      for (Tile* first : free) {
        if (TilesGroup::IsValueEquels(*first, *tile)) return std::make_pair(first, tile);
      }
      free.push_back(tile);
    }
  }
  return std::nullopt;
}

std::optional<std::pair<Tile*, Tile*>> TilesGroupExtension::GetHintPair(const TilesGroup& group) {
  if (group.StateInStep()) {
    if (const auto pair = BoardSolver().Hint(group.State())) {
      Tile* first = group.TileOf(pair->first);
      Tile* second = group.TileOf(pair->second);
      // When either index leads to no tile, the hint falls through to GetMatchPair.
      if (first && second) return std::pair(first, second);
    }
  }
  return GetMatchPair(group);
}

}  // namespace Velonti::Mosaro
