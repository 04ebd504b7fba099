// The game mode as the progress store sees it: its configuration, its record filled from the
// running game, and the score its title keeps.
#include "modes/BasicGameMode.h"

#include <unordered_map>

#include "board/FaceParity.h"
#include "board/ReshuffleHelper.h"
#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/base/Log.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

SaveConfiguration* BasicGameMode::SavedConfiguration() const { return GameInfo.Get(); }

int BasicGameMode::TitleScore() const { return ScoreController ? ScoreController->Score() : 0; }

void BasicGameMode::FillSaveRecord(BasicModeProgress& record) const {
  record.TilesInfo.clear();
  record.Level = CurrentLevel;
  record.TimerSinceStart = Timer ? Timer->TimeSinceStart() : 0.0f;
  const TilesGroup* board = Board();
  if (board != nullptr) record.InitialRotation = board->InitialRotation;
  if (const TilesGroupController* controller = Controller.Get()) record.CurrentRotation = controller->Rotation;
  if (const auto* score = ScoreController.get()) {
    record.Score = score->Score();
    record.BestScore = score->Score();
    record.MultyMatchCounter = score->MultyMatchCounter();
    record.SpeedBonusCounter = score->SpeedBonusCounter();
    record.TotalSpeedBonusChain = score->TotalSpeedBonusChain();
    record.TotalMultiMatchChain = score->TotalMultiMatchBonusChain();
    record.HighestScore = score->HighestScore();
  }
  if (board == nullptr) return;
  // While a reshuffle runs the tiles fly between cells: each is saved in the cell it flies to.
  std::unordered_map<const Tile*, glm::vec3> destinations;
  if (const TilesGroupController* controller = Controller.Get()) {
    if (const ReshuffleHelper* reshuffle = controller->CurrentReshuffle()) {
      for (const auto& [handle, move] : reshuffle->TransitionsMap()) {
        if (const Tile* tile = handle.Get()) destinations[tile] = move.EndTargetPosition;
      }
    }
  }
  // While the build animation runs the tiles are still falling: the stash holds where they
  // will come to rest, and that is what a restored board must show.
  const auto& stash = TilePositionsStash;
  for (size_t i = 0; i < board->Tiles.size(); ++i) {
    const Tile* tile = board->Tiles[i].Get();
    if (tile == nullptr) continue;
    TileSerializationInfo info = TileSerializationInfo::FromTile(*tile);
    if (const auto destination = destinations.find(tile); destination != destinations.end()) {
      info.Position = destination->second;
    }
    if (stash && i < stash->size()) info.Position = (*stash)[i];
    record.TilesInfo.push_back(info);
  }
  // A board that can never be cleared is not written as it is: every continue of it would be
  // stuck.
  // (While a gem bonus runs the gem tiles' parent faces may be odd: they are evened out as the
  // gem return would.)
  if (const SavedTilesRepair repair = FaceParity::RepairSavedTiles(record.TilesInfo); repair.Visible() > 0) {
    platform::log::Error("The board to save has tiles with an odd count: {} left out of the save, {} given another face",
                         repair.removed, repair.refaced);
  }
  // Each tile's face beside its value (after the repair, which may give a tile another value).
  for (TileSerializationInfo& info : record.TilesInfo) {
    if (info.Type == TileType::Simple) info.Face = board->Faces.Stored(info.Value);
    if (info.Type == TileType::SpecialGemReplaced) info.Face = board->Faces.Stored(info.ParentValue);
  }
}

}  // namespace Velonti::Mosaro
