#pragma once
// Tiles with a plain colour face: Colors is indexed by face id. In JSON a colour is [r, g, b]
// or [r, g, b, a] (0..1), or a "#RRGGBB" / "#RRGGBBAA" string.
#include <optional>
#include <vector>

#include "board/TileStyle.h"

namespace Velonti::Mosaro {

class TileColoredStyle : public TileStyle {
 public:
  static constexpr const char* kTypeName = "TileColoredStyle";

  TileColoredStyle() : TileStyle("Tiles/TileColored") {}

  std::vector<platform::Color> Colors;

  // For every colour in order, one new material per material slot of the template's renderer.
  std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& world) override;

  void Read(const nlohmann::json& data) override;

  // A colour from JSON (see above); none when malformed.
  static std::optional<platform::Color> ParseColor(const nlohmann::json& value);
};

}  // namespace Velonti::Mosaro
