#pragma once
// The JSON of the colour tile style (TileColoredStyle) for a list of colours, loadable as it stands.
#include <string>
#include <vector>

#include "Palette.h"

namespace contentbuilder {

std::string ColorStyleJson(const std::vector<NamedColor>& colors);

}  // namespace contentbuilder
