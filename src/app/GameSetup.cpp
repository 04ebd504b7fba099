#include "app/GameSetup.h"

#include "board/AssetReference.h"
#include "board/TileTemplates.h"
#include "core/ObjectPooler.h"
#include "modes/ModeAssetTypes.h"

namespace Velonti::Mosaro::App {

void SetUpGame(platform::Engine& engine) {
  // What content may name: the built-in tile templates and the configuration classes.
  RegisterTileTemplates(engine.Content());
  RegisterBoardAssetTypes(engine.Content());
  RegisterModeAssetTypes(engine.Content());
}

void TearDownGame(platform::Engine& /*engine*/) {
  // Pools hold handles into the scenes that are about to go.
  ObjectPooler::Clear();
}

}  // namespace Velonti::Mosaro::App
