#pragma once
// Boards for the benchmarks: a style set of plain styles, and levels of any size made of full
// square layers of the same make-up whatever the tile count, so that every tile has as many
// neighbours on a small board as on a large one.
#include <string>

#include "board/GemTileInfo.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"

namespace bench {

// The styles a board of the benchmarks is built with.
struct BenchStyles {
  BenchStyles() {
    styles.MainStyle.Set(&main);
    styles.SpecialTimeTileInfo.Set(&time);
    styles.SpecialWildTileInfo.Set(&wild);
    styles.SpecialGemTileInfo.Set(&gem);
  }
  BenchStyles(const BenchStyles&) = delete;
  BenchStyles& operator=(const BenchStyles&) = delete;

  Velonti::Mosaro::TileImagedStyle main;
  Velonti::Mosaro::TimeTileInfo time;
  Velonti::Mosaro::WildTileInfo wild;
  Velonti::Mosaro::GemTileInfo gem;
  Velonti::Mosaro::TileStyleSet styles;
};

// `layers` layers of side x side tiles, their faces dealt four at a time from 48 pictures.
inline std::string SquareLayersLevelXml(int side, int layers) {
  const int tiles = side * side * layers;
  std::string xml = "<LevelsInfo><Levels Id=\"bench\" Rotation=\"-45\"><TileStructure>";
  for (int l = 0; l < layers; ++l) {
    xml += "<Layers>";
    for (int r = 0; r < side; ++r) xml += "<Rows>" + std::string(static_cast<size_t>(side), '1') + "</Rows>";
    xml += "</Layers>";
  }
  xml += "</TileStructure><TileImages>";
  for (int dealt = 0, face = 0; dealt < tiles; dealt += 4, face = (face + 1) % 48) {
    xml += "<Tile Count=\"4\" Url=\"" + std::to_string(face) + "\"/>";
  }
  return xml + "</TileImages></Levels></LevelsInfo>";
}

}  // namespace bench
