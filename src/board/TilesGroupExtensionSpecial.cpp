// The special-tile operations of TilesGroupExtension: placing special pairs, the gem swap and
// the gem return.
#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "board/FaceParity.h"
#include "board/GemReplacementTile.h"
#include "board/GemTileInfo.h"
#include "board/SpecialTile.h"
#include "board/TileStyleSet.h"
#include "board/TilesBlockerProcessor.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupExtension.h"
#include "board/TimeTile.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

// A fresh seed for the random order of a board: the run's seed mixed with the frame count, so
// that seeded runs replay.
uint64_t FrameSeed(platform::Engine& engine) {
  return engine.Rng().Seed() ^ (engine.Time().FrameCount() * 0x9E3779B97F4A7C15ull);
}

bool IsSpecialCandidate(const TilesGroup& group, const Tile& tile) {
  return tile.State == TileState::Normal && !dynamic_cast<const SpecialTile*>(&tile) && !tile.IsReservedBySpecial &&
         !group.IsBeingMatched(tile);
}

std::vector<Tile*> LiveTiles(const TilesGroup& group) {
  std::vector<Tile*> tiles;
  tiles.reserve(group.Tiles.size());
  for (const TileHandle& handle : group.Tiles) {
    if (Tile* tile = handle.Get(); tile && !tile->Object().IsBeingDestroyed()) tiles.push_back(tile);
  }
  return tiles;
}

}  // namespace

bool TilesGroupExtension::ReplaceToSpecialTiles(TilesGroup& group, TileStyle* style) {
  const std::vector<Tile*> tiles = LiveTiles(group);
  if (tiles.empty()) return false;

  // The first tile: the first candidate in a random order of the board (seeded by the engine
  // whose world holds the tiles).
  platform::RandomGenerator keys(FrameSeed(tiles.front()->Object().Graph().OwnerEngine()));
  std::vector<std::pair<uint64_t, Tile*>> keyed;
  keyed.reserve(tiles.size());
  for (Tile* tile : tiles) keyed.emplace_back(keys.Next(), tile);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Tile* first = nullptr;
  for (const auto& [key, tile] : keyed) {
    if (IsSpecialCandidate(group, *tile)) {
      first = tile;
      break;
    }
  }
  if (!first) return false;

  // The second: the first other candidate of the same Value, in board order.
  Tile* second = nullptr;
  for (Tile* tile : tiles) {
    if (tile != first && tile->Value == first->Value && IsSpecialCandidate(group, *tile)) {
      second = tile;
      break;
    }
  }
  if (!second) return false;
  if (!style) throw std::invalid_argument("ReplaceToSpecialTiles: no style for the special tiles");

  for (Tile* old : {first, second}) {
    Tile& substitute = CreateSubstituteTile(*style, *old, group.ReservedMaterials);
    if (const auto* special = dynamic_cast<const SpecialTile*>(&substitute)) substitute.Value = special->SpecialValue();
    SwapIn(group, *old, substitute);
  }
  FaceParity::Check(group, "placing a special pair");
  // The pair need not stand on free cells: the board may have lost its last possible pair.
  group.CheckStuck();
  return true;
}

bool TilesGroupExtension::ReplaceToSpecialTiles(TilesGroup& group, TileStyleSet& styleSet, TileType kind) {
  return ReplaceToSpecialTiles(group, styleSet.GetSpecialTileInfo(kind));
}

bool TilesGroupExtension::ReplaceToTimeTiles(TilesGroup& group) {
  TileStyleSet* set = group.StyleSet.Get();
  return set && ReplaceToSpecialTiles(group, set->SpecialTimeTileInfo.Get());
}

bool TilesGroupExtension::ReplaceToWildTiles(TilesGroup& group) {
  TileStyleSet* set = group.StyleSet.Get();
  return set && ReplaceToSpecialTiles(group, set->SpecialWildTileInfo.Get());
}

bool TilesGroupExtension::ReplaceToGemTiles(TilesGroup& group) {
  TileStyleSet* set = group.StyleSet.Get();
  return set && ReplaceToSpecialTiles(group, set->SpecialGemTileInfo.Get());
}

Tile& TilesGroupExtension::CreateSubstituteTile(TileStyle& style, Tile& toSubstitute,
                                                const ReservedMaterialsMap& prepared) {
  platform::SceneObject& old = toSubstitute.Object();
  Tile& tile = TilesBuilder::MakeTile(old.Graph(), style, old.Parent(), prepared);
  platform::SceneObject& object = tile.Object();
  object.SetPosition(old.Position());
  object.SetLocalRotation(old.LocalRotation());
  object.SetLocalScale(old.LocalScale());
  // A pooled time tile starts without time of its own: its style gives it.
  if (auto* time = dynamic_cast<TimeTile*>(&tile)) time->SetTime(0.0f);
  tile.Init();
  return tile;
}

void TilesGroupExtension::SwapIn(TilesGroup& group, Tile& oldTile, Tile& newTile) {
  // A selection does not carry over to the new tile: the selected one goes, nothing stays selected.
  if (group.SelectedTile() == &oldTile) group.SetSelectedTile(nullptr);
  group.ReplaceTile(oldTile, newTile);
  // The old tile goes back to its pool rather than being destroyed, so that swapping a board
  // back and forth reuses the same objects instead of making new ones every time. It leaves as
  // a matched tile does (OnRemovedEvent), and keeps no listener for its next life.
  oldTile.OnAnimationDestroyDone();
  oldTile.ClearAllEvents();
}

void TilesGroupExtension::ReplaceAllTilesToGemTiles(TilesGroup& group) {
  TileStyleSet* set = group.StyleSet.Get();
  GemTileInfo* gemStyle = set ? set->SpecialGemTileInfo.Get() : nullptr;
  TileStyle* replacementStyle = gemStyle ? gemStyle->GemReplacementTileStyle.Get() : nullptr;
  if (!replacementStyle) {
    platform::log::Error("Gem swap: the style set has no gem replacement style; the board stays as it is");
    return;
  }
  const std::vector<Tile*> tiles = LiveTiles(group);
  for (size_t i = tiles.size(); i-- > 0;) {
    Tile& old = *tiles[i];
    if (dynamic_cast<GemReplacementTile*>(&old) || dynamic_cast<SpecialTile*>(&old) || old.IsReservedBySpecial ||
        group.IsBeingMatched(old)) {
      continue;
    }
    Tile& substitute = CreateSubstituteTile(*replacementStyle, old, group.ReservedMaterials);
    if (auto* gem = dynamic_cast<GemReplacementTile*>(&substitute)) {
      gem->SetParentTile(old);
    } else {
      platform::log::Error("Gem swap: the style '{}' does not make gem replacement tiles", replacementStyle->Name());
    }
    SwapIn(group, old, substitute);
  }
  FaceParity::Check(group, "the gem swap");
  group.CheckStuck();
}

TilesGroupExtension::GemsByParentValue TilesGroupExtension::GetSortedTilesByValueFromGems(const TilesGroup& group) {
  GemsByParentValue sorted;
  std::unordered_map<int32_t, size_t> indexOfValue;
  for (const TileHandle& handle : group.Tiles) {
    auto* gem = dynamic_cast<GemReplacementTile*>(handle.Get());
    if (!gem || gem->Object().IsBeingDestroyed()) continue;
    const auto [entry, added] = indexOfValue.try_emplace(gem->ParentValue, sorted.size());
    if (added) sorted.emplace_back(gem->ParentValue, std::vector<GemReplacementTile*>{});
    sorted[entry->second].second.push_back(gem);
  }
  return sorted;
}

void TilesGroupExtension::EvenOutGemFaces(TilesGroup& group) {
  // The faces as the board will hold them once the gem tiles return: ordinary tiles by Value,
  // gem tiles by the face they stand in for. Ordinary tiles left out of the gem swap (those a
  // wild effect had reserved) count too, or the board would come back with odd faces.
  std::vector<int32_t> order;
  std::unordered_map<int32_t, int> count;
  std::unordered_map<int32_t, std::deque<GemReplacementTile*>> gemsOf;
  for (Tile* tile : LiveTiles(group)) {
    int32_t face = tile->Value;
    if (auto* gem = dynamic_cast<GemReplacementTile*>(tile)) {
      face = gem->ParentValue;
      gemsOf[face].push_back(gem);
    } else if (dynamic_cast<SpecialTile*>(tile)) {
      continue;
    }
    if (count[face]++ == 0) order.push_back(face);
  }
  std::deque<int32_t> odd;
  for (int32_t face : order) {
    if (count[face] % 2 != 0) odd.push_back(face);
  }
  if (odd.empty()) return;
  // The first odd face takes one tile from (or gives one to) every other odd face.
  const auto move = [&gemsOf](int32_t from, int32_t to) {
    std::deque<GemReplacementTile*>& gems = gemsOf[from];
    if (gems.empty()) return false;
    GemReplacementTile* gem = gems.front();
    gems.pop_front();
    std::deque<GemReplacementTile*>& target = gemsOf[to];
    if (!target.empty()) gem->ParentStyle = target.front()->ParentStyle;
    gem->ParentValue = to;
    target.push_back(gem);
    return true;
  };
  const int32_t receiver = odd.front();
  odd.pop_front();
  while (!odd.empty()) {
    const int32_t face = odd.front();
    odd.pop_front();
    if (move(face, receiver) || move(receiver, face)) continue;
    // Neither has a gem tile: one comes from another face, which is odd then in its turn.
    const auto donor = std::find_if(order.begin(), order.end(), [&](int32_t other) {
      return other != face && other != receiver && !gemsOf[other].empty();
    });
    if (donor == order.end()) {
      platform::log::Error("Gem return: the faces cannot be evened out (no gem tile left to give face {})", face);
      return;
    }
    move(*donor, face);
    odd.push_back(*donor);
  }
}

void TilesGroupExtension::ReplaceGemTilesToSimpleTiles(TilesGroup& group) {
  EvenOutGemFaces(group);

  TileStyleSet* set = group.StyleSet.Get();
  const std::vector<Tile*> tiles = LiveTiles(group);
  for (size_t i = tiles.size(); i-- > 0;) {
    auto* gem = dynamic_cast<GemReplacementTile*>(tiles[i]);
    if (!gem) continue;
    TileStyle* style = set ? set->GetStyleById(group.Faces.Of(gem->ParentValue)) : nullptr;
    if (!style) {
      platform::log::Error("Gem return: no style for the face {}; the gem tile stays", gem->ParentValue);
      continue;
    }
    Tile& substitute = CreateSubstituteTile(*style, *gem, group.ReservedMaterials);
    substitute.Value = gem->ParentValue;
    SwapIn(group, *gem, substitute);
  }

  FaceParity::Check(group, "the gem return");
  if (!TilesBlockerProcessor::HasPosibleMatchPairs(group)) group.RequestReshuffle();
}

}  // namespace Velonti::Mosaro
