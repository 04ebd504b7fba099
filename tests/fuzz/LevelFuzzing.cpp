/*
 * Reads a level's layout once and, if it is accepted, builds the level twice on one shared
 * workshop, first as a plain level and then as a collection level. A LevelBuildError counts as an
 * ordinary refusal, while other exceptions pass through to the caller.
 */
#include "LevelFuzzing.h"

#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "board/LevelWorkshop.h"
#include "board/TilesBuilder.h"

namespace fuzzsupport {
namespace {

using namespace Velonti::Mosaro;

// Never taken down, as the quiet engine (the workshop removes its data folder when it is).
LevelWorkshop& Workshop() {
  static LevelWorkshop* workshop = [] {
    QuietLog();
    return new LevelWorkshop(TemporaryFolder("mosaro-fuzz-content"), 1);
  }();
  return *workshop;
}

}  // namespace

void BuildEveryLevel(const Xml::LevelsInfo& catalogue) {
  LevelWorkshop& shop = Workshop();
  for (const Xml::Level& level : catalogue.Levels) {
    LevelLayout layout;
    try {
      layout = TilesBuilder::ReadLayout(level);
    } catch (const LevelBuildError&) {
      continue;
    }
    for (const bool collection : {false, true}) {
      try {
        auto board = shop.Build(level, collection);
        if (static_cast<int>(board->Tiles.size()) > TilesBuilder::kMaxTiles) Fail("a board beyond the tile limit");
        board->Destroy();
      } catch (const LevelBuildError&) {
      }
      // Runs after a refused build too, so half-made objects are gone before the next one starts.
      Settle(shop.Engine());
    }
  }
}

}  // namespace fuzzsupport
