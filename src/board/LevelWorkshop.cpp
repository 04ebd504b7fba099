/*
 * Runs a private engine on a temporary data folder and builds levels under a single root object.
 * The constructor registers the templates and asset types before any build can ask for them, and
 * Build makes a new builder per call over the shared root and style set.
 */
#include "board/LevelWorkshop.h"

#include "board/AssetReference.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "core/ObjectPooler.h"
#include "platform/storage/TemporaryFolder.h"

namespace Velonti::Mosaro {

LevelWorkshop::LevelWorkshop(const std::filesystem::path& contentDir, std::optional<uint64_t> seed)
    : data_(platform::MakeTemporaryFolder("mosaro-levels")) {
  platform::EngineSettings settings;
  settings.contentDir = contentDir;
  settings.dataDir = data_;
  settings.seed = seed;
  settings.inMemoryPreferences = true;
  engine_ = std::make_unique<platform::Engine>(std::move(settings));
  RegisterTileTemplates(engine_->Content());
  RegisterBoardAssetTypes(engine_->Content());
  // The style set refers to the workshop's own members by address, so they must stay where they
  // are.
  styleSet_.MainStyle.Set(&mainStyle_);
  styleSet_.SpecialTimeTileInfo.Set(&timeStyle_);
  styleSet_.SpecialWildTileInfo.Set(&wildStyle_);
  styleSet_.SpecialGemTileInfo.Set(&gemStyle_);
  root_ = &engine_->World().CreateObject("TilesRoot");
}

LevelWorkshop::~LevelWorkshop() {
  // The pool is emptied while its world still exists, and the engine goes before the folder it
  // works in.
  ObjectPooler::Of(engine_->World()).Clear();
  engine_.reset();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
}

std::unique_ptr<TilesGroup> LevelWorkshop::Build(const Xml::Level& level, bool collection) {
  TilesBuilder builder(*root_, styleSet_, collection);
  return builder.BuildLevel(0.0f, &level, nullptr);
}

}  // namespace Velonti::Mosaro
