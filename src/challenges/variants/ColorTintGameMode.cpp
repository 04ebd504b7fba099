/*
 * Renumbers each puzzle's tile faces before the daily mode plays it, working on a copy so that the
 * source level keeps its own faces.
 */
#include "challenges/variants/ColorTintGameMode.h"

#include <map>
#include <string>

#include "platform/base/Log.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> ColorTintGameModeInfo::CreateGameMode(platform::SceneGraph& world) { return BasicGameMode::Create<ColorTintGameMode>(*this, world); }

ColorTintGameMode::ColorTintGameMode(ColorTintGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

Xml::Level ColorTintGameMode::Tinted(const Xml::Level& level) {
  Xml::Level tinted = level;
  std::map<int, int> faces;  // the puzzle's face -> the colour's face
  for (Xml::TileInfo& kind : tinted.TileImages.Tile) {
    const std::optional<int> face = kind.Url ? Xml::ParseDecimalInt(*kind.Url) : std::nullopt;
    if (!face) continue;
    // The size is read before the insertion, so a new face gets the next free number: faces 7, 3,
    // 7 become 0, 1, 0.
    const auto [it, added] = faces.try_emplace(*face, static_cast<int>(faces.size()));
    kind.Url = std::to_string(it->second);
  }
  if (static_cast<int>(faces.size()) > kColorCount) {
    platform::log::Warning("Puzzle '{}' has {} kinds of tiles, more than the {} colours: some share a colour",
                           level.Id.value_or(""), faces.size(), kColorCount);
  }
  return tinted;
}

const Xml::Level* ColorTintGameMode::GetNextLevel() {
  const Xml::Level* level = DailyGameMode::GetNextLevel();
  if (!level) return nullptr;
  // The caller gets a pointer into the mode's own copy, whose contents the next call replaces.
  tinted_ = Tinted(*level);
  return &*tinted_;
}

}  // namespace Velonti::Mosaro
