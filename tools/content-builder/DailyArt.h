#pragma once
// The daily challenges' pictures (textures/ui/daily/): per variant an icon "dc-<name>-icon"
// (128 x 128 RGBA, a white sign with a dark outline, clear around it) and a card picture
// "dc-<name>-small" (640 x 360 opaque RGB: the sign large over a glowing ground in the
// variant's colours). Names: reshuffle, columns, speed-chain, autorotate, color-tiles, tower.
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

struct DailyArtPicture {
  std::string name;  // "dc-tower-icon"
  Image image;
  bool opaque = false;
};

std::vector<DailyArtPicture> BuildDailyArt();

}  // namespace contentbuilder
