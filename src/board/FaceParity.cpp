#include "board/FaceParity.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <string>

#include "board/GemReplacementTile.h"
#include "board/SpecialTile.h"
#include "board/TilesGroup.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {
namespace {

#ifdef NDEBUG
std::atomic<bool> checking{false};
#else
std::atomic<bool> checking{true};
#endif

std::string Describe(const std::vector<FaceCount>& groups) {
  std::string text;
  for (const FaceCount& group : groups) {
    if (!text.empty()) text += ", ";
    text += std::string(TileTypeName(group.kind)) + " " + std::to_string(group.value) + " x" + std::to_string(group.count);
  }
  return text;
}

// One round of the repair; a tile taken away may leave another group odd (a gem tile of the
// last odd face, say), which the next round mends.
SavedTilesRepair RepairOnce(std::vector<TileSerializationInfo>& tiles) {
  SavedTilesRepair repair;
  const auto isSpecial = [](TileType kind) {
    return kind == TileType::SpecialTime || kind == TileType::SpecialWild || kind == TileType::SpecialGem;
  };
  const auto face = [](const TileSerializationInfo& tile) {
    return tile.Type == TileType::SpecialGemReplaced ? tile.ParentValue : tile.Value;
  };
  // Indices of the tiles of each group, groups in order of first occurrence.
  const auto groups = [&tiles](auto keyOf) {
    std::vector<std::vector<size_t>> out;
    std::map<std::pair<int, int32_t>, size_t> index;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const std::optional<std::pair<int, int32_t>> key = keyOf(tiles[i]);
      if (!key) continue;
      const auto [entry, added] = index.try_emplace(*key, out.size());
      if (added) out.emplace_back();
      out[entry->second].push_back(i);
    }
    return out;
  };
  const auto drop = [&tiles, &repair](std::vector<size_t> indices) {
    std::sort(indices.rbegin(), indices.rend());
    for (size_t i : indices) tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(i));
    repair.removed += static_cast<int>(indices.size());
  };

  // A special tile without a partner.
  std::vector<size_t> lone;
  for (const auto& group : groups([&](const TileSerializationInfo& tile) -> std::optional<std::pair<int, int32_t>> {
         if (!isSpecial(tile.Type)) return std::nullopt;
         return std::pair{static_cast<int>(tile.Type), tile.Value};
       })) {
    if (group.size() % 2 != 0) lone.push_back(group.back());
  }
  drop(lone);

  // The faces once every gem replacement tile is back on its parent's.
  const auto faces = [&] {
    return groups([&](const TileSerializationInfo& tile) -> std::optional<std::pair<int, int32_t>> {
      if (tile.Type != TileType::Simple && tile.Type != TileType::SpecialGemReplaced) return std::nullopt;
      return std::pair{0, face(tile)};
    });
  };
  // The gem replacement tiles match one another: an odd one out goes, of an odd face if it can.
  std::vector<size_t> gems;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i].Type == TileType::SpecialGemReplaced) gems.push_back(i);
  }
  if (gems.size() % 2 != 0) {
    size_t chosen = gems.back();
    for (const auto& group : faces()) {
      if (group.size() % 2 == 0) continue;
      const auto gem = std::find_if(group.rbegin(), group.rend(),
                                    [&](size_t i) { return tiles[i].Type == TileType::SpecialGemReplaced; });
      if (gem != group.rend()) {
        chosen = *gem;
        break;
      }
    }
    drop({chosen});
  }

  const auto oddFaces = [&] {
    std::vector<std::vector<size_t>> odd;
    for (auto& group : faces()) {
      if (group.size() % 2 != 0) odd.push_back(std::move(group));
    }
    return odd;
  };
  std::vector<std::vector<size_t>> odd = oddFaces();
  // An odd number of tiles in all: an ordinary tile of the last odd face that has one goes
  // (a gem tile only when none has: the gem tiles are even in number now). The indices are
  // found anew after it.
  if (odd.size() % 2 != 0) {
    size_t chosen = odd.back().back();
    for (auto group = odd.rbegin(); group != odd.rend(); ++group) {
      const auto ordinary = std::find_if(group->rbegin(), group->rend(),
                                         [&](size_t i) { return tiles[i].Type == TileType::Simple; });
      if (ordinary != group->rend()) {
        chosen = *ordinary;
        break;
      }
    }
    drop({chosen});
    odd = oddFaces();
  }
  for (size_t k = 0; k + 1 < odd.size(); k += 2) {
    const int32_t receiver = face(tiles[odd[k].front()]);
    const std::vector<size_t>& giver = odd[k + 1];
    const auto gem = std::find_if(giver.rbegin(), giver.rend(),
                                  [&](size_t i) { return tiles[i].Type == TileType::SpecialGemReplaced; });
    TileSerializationInfo& moved = tiles[gem != giver.rend() ? *gem : giver.back()];
    if (moved.Type == TileType::SpecialGemReplaced) {
      moved.ParentValue = receiver;
      ++repair.reparented;
    } else {
      moved.Value = receiver;
      ++repair.refaced;
    }
  }
  return repair;
}

}  // namespace

FaceCount FaceParity::GroupOf(const Tile& tile) {
  if (dynamic_cast<const GemReplacementTile*>(&tile)) return {TileType::SpecialGemReplaced, 0, 0};
  if (dynamic_cast<const SpecialTile*>(&tile)) return {tile.Type(), tile.Value, 0};
  return {TileType::Simple, tile.Value, 0};
}

std::vector<FaceCount> FaceParity::OddFaces(const TilesGroup& board) {
  std::vector<FaceCount> groups;
  std::map<std::pair<TileType, int32_t>, size_t> index;
  for (const TileHandle& handle : board.Tiles) {
    const Tile* tile = handle.Get();
    if (!tile) continue;
    const FaceCount group = GroupOf(*tile);
    const auto [entry, added] = index.try_emplace({group.kind, group.value}, groups.size());
    if (added) groups.push_back(group);
    ++groups[entry->second].count;
  }
  std::vector<FaceCount> odd;
  for (const FaceCount& group : groups) {
    if (group.count % 2 != 0) odd.push_back(group);
  }
  return odd;
}

bool FaceParity::Check(const TilesGroup& board, std::string_view operation) {
  if (!Checking()) return true;
  const std::vector<FaceCount> odd = OddFaces(board);
  if (odd.empty()) return true;
  platform::log::Error("Board faces: after {} a group of tiles has an odd count and the board can never be cleared ({})",
                       operation, Describe(odd));
  return false;
}

SavedTilesRepair FaceParity::RepairSavedTiles(std::vector<TileSerializationInfo>& tiles) {
  SavedTilesRepair total;
  // Each round but the last takes a tile away or leaves every group even: at most one round
  // per tile.
  for (size_t round = 0; round <= tiles.size() + 1; ++round) {
    const SavedTilesRepair repair = RepairOnce(tiles);
    total.removed += repair.removed;
    total.refaced += repair.refaced;
    total.reparented += repair.reparented;
    if (repair.removed + repair.refaced + repair.reparented == 0) break;
  }
  return total;
}

void FaceParity::SetChecking(bool on) { checking = on; }

bool FaceParity::Checking() { return checking; }

}  // namespace Velonti::Mosaro
