#pragma once
// A headless engine with the built-in tile templates and a plain picture style set: enough to
// build any level the way the game does, without touching the player's data (the content
// authors' level tools, the catalogue fuzzing).
#include <filesystem>
#include <memory>
#include <optional>

#include "board/GemTileInfo.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TilesGroup.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "board/Xml/Level.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

class LevelWorkshop {
 public:
  // The content folder gives the templates' content; the data folder is a new temporary one,
  // removed with the workshop.
  LevelWorkshop(const std::filesystem::path& contentDir, std::optional<uint64_t> seed);
  ~LevelWorkshop();
  LevelWorkshop(const LevelWorkshop&) = delete;
  LevelWorkshop& operator=(const LevelWorkshop&) = delete;

  // Builds the level as a mode would (collection: "TimeTile-0" entries make time tiles); throws
  // LevelBuildError when it cannot be built.
  std::unique_ptr<TilesGroup> Build(const Xml::Level& level, bool collection);
  platform::SceneObject& Root() { return *root_; }
  platform::Engine& Engine() { return *engine_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<platform::Engine> engine_;
  TileImagedStyle mainStyle_;
  TimeTileInfo timeStyle_;
  WildTileInfo wildStyle_;
  GemTileInfo gemStyle_;
  TileStyleSet styleSet_;
  platform::SceneObject* root_ = nullptr;
};

}  // namespace Velonti::Mosaro
