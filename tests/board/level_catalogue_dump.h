#pragma once
// A readable text form of level records for the catalogue tests: every field, absent texts
// shown as "-", so a comparison shows exactly which field differs.
#include <optional>
#include <string>

#include "board/Xml/Level.h"

namespace leveltest {

// The two log lines around the reading of a catalogue.
inline constexpr const char* kCatalogueBefore = "LevelInfoParser.LoadLevelsInfo() -> Before serialization";
inline constexpr const char* kCatalogueAfter = "LevelInfoParser.LoadLevelsInfo() -> After serialization";

inline std::string Text(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "-"; }

inline std::string Dump(const Velonti::Mosaro::Xml::Level& level) {
  std::string out = "Level Id=" + Text(level.Id) + " Rotation=" + std::to_string(level.Rotation) +
                    " Difficulty=" + std::to_string(level.Difficulty) + " Name=" + Text(level.Name) +
                    " NScale=" + Text(level.NScale) + "\n";
  const auto& structure = level.TileStructure;
  out += "  TileStructure X=" + Text(structure.X) + " Y=" + Text(structure.Y) + " Z=" + Text(structure.Z) + "\n";
  for (const auto& layer : structure.Layers) {
    out += "    Layer Id=" + Text(layer.Id) + " Rows";
    for (const auto& row : layer.Rows) out += " \"" + row + "\"";
    out += "\n";
  }
  for (const auto& tile : level.TileImages.Tile) {
    out += "  Tile Count=" + std::to_string(tile.Count) + " Url=" + Text(tile.Url) + " Code=" + Text(tile.Code) +
           " Time=" + Text(tile.Time) + " Type=" + Text(tile.Type) + " Value=" + Text(tile.Value) +
           " Name=" + Text(tile.Name) + "\n";
  }
  return out;
}

inline std::string Dump(const Velonti::Mosaro::Xml::LevelsInfo& infos) {
  std::string out;
  for (const auto& level : infos.Levels) out += Dump(level);
  return out;
}

}  // namespace leveltest
