// Tiles put back on the board by an undo: made again from the pools with their faces, in
// their old places, growing back as they shrank when they left.
#include <algorithm>

#include "board/TilesBuilder.h"
#include "board/TilesGroupController.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

// The pose is relative to the tile's parent, so it still holds after the stack has turned.
TilesGroupController::LeftTile TilesGroupController::Remember(const Mosaro::Tile& tile) {
  const platform::SceneObject& object = tile.Object();
  return {tile.Value, tile.Type(), object.LocalPosition(), object.LocalRotation()};
}

bool TilesGroupController::PutBack(const std::vector<LeftTile>& tiles, Mosaro::TileStyleSet& styleSet,
                                   const Mosaro::ReservedMaterialsMap& reservedMaterials) {
  Mosaro::TilesGroup* board = TilesGroup.get();
  if (!board || ReshuffleInProgress || discarding_) return false;
  if (board->HasGrid()) {
    // The places are all checked before the first tile is made, so a refusal leaves the board as
    // it was. A position that maps to no cell does not count as taken.
    for (const LeftTile& left : tiles) {
      const auto cell = board->CellAt(left.LocalPosition);
      if (cell && board->State().TileAt(*cell) >= 0) return false;
    }
  }
  if (Mosaro::Tile* selected = board->SelectedTile()) {
    selected->Deselect();
    board->SetSelectedTile(nullptr);
  }
  Mosaro::TilesBuilder builder(Object(), styleSet, reservedMaterials, false);
  builder.Faces = board->Faces;
  std::vector<platform::Handle<Mosaro::Tile>> made;
  for (const LeftTile& left : tiles) {
    Mosaro::Tile& tile = builder.CreateTileByType(left.Value, left.Type);
    tile.Init();
    tile.Value = left.Value;
    platform::SceneObject& object = tile.Object();
    // The pose is set before AddTile, so the board takes in a tile that already stands in its
    // place.
    object.SetLocalPosition(left.LocalPosition);
    object.SetLocalRotation(left.LocalRotation);
    object.SetLocalScale(glm::vec3(0.0f));
    board->AddTile(tile);
    made.emplace_back(tile);
  }
  if (board->ShowFreeTiles()) board->RefreshFreeTilesCue();
  StartRoutine(GrowBack(std::move(made)));
  return true;
}

// Takes the handles by value, as the routine outlives the PutBack call that made them; a tile gone
// meanwhile is skipped.
platform::Routine TilesGroupController::GrowBack(std::vector<platform::Handle<Mosaro::Tile>> tiles) {
  // The destroy animation backwards: from nothing past its full size (1.22) and back to 1.
  constexpr float kPeak = 1.22f;
  constexpr float kPeakAt = 0.23f / 0.35f;
  float elapsed = 0.0f;
  while (true) {
    const float u = std::clamp(elapsed / kPutBackSeconds, 0.0f, 1.0f);
    float scale = 1.0f;
    // The scale rises fast and slows towards the peak, then falls ever faster to 1: about 0.915 at
    // 0.115 s, 1.22 at 0.23 s and 1.165 at 0.29 s.
    if (u < kPeakAt) {
      const float v = u / kPeakAt;
      scale = kPeak * (1.0f - (1.0f - v) * (1.0f - v));
    } else {
      const float v = (u - kPeakAt) / (1.0f - kPeakAt);
      scale = kPeak + (1.0f - kPeak) * v * v;
    }
    for (const auto& handle : tiles) {
      if (Mosaro::Tile* tile = handle.Get()) tile->Object().SetLocalScale(glm::vec3(scale));
    }
    // Tested after the scale is set: u is clamped to 1, so even a long last frame leaves the tiles
    // at full size.
    if (u >= 1.0f) co_return;
    co_await platform::NextFrame{};
    elapsed += Object().Graph().GetClock().DeltaTime();
  }
}

}  // namespace Velonti::Mosaro
