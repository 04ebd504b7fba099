/*
 * Writes the style's JSON text by hand, one RGBA row per colour in list order; the colour names
 * are left out.
 */
#include "StyleJson.h"

#include <cstdio>

namespace contentbuilder {

std::string ColorStyleJson(const std::vector<NamedColor>& colors) {
  std::string json = "{\n  \"type\": \"TileColoredStyle\",\n  \"templatePath\": \"Tiles/TileColored\",\n  \"Colors\": [\n";
  for (size_t i = 0; i < colors.size(); ++i) {
    const Rgba& c = colors[i].color;
    char line[96];
    // JSON allows no trailing comma, so the last row gets none: with two colours, only i = 0 has
    // one.
    std::snprintf(line, sizeof line, "    [%.4f, %.4f, %.4f, %.4f]%s\n", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a), i + 1 < colors.size() ? "," : "");
    json += line;
  }
  return json + "  ]\n}\n";
}

}  // namespace contentbuilder
