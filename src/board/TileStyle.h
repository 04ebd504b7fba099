#pragma once
// The base of all tile styles: which template the tiles are made from, what a tile is worth,
// and (in the subclasses) how the faces look. Styles prepare their materials once per mode;
// the builder hands each new tile the prepared materials of its face.
//
// JSON: {"type": "TileStyle", "template": path, "ScoreCost": 10, "TargetID": 0, "templatePath": path};
// every field may be left out.
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "board/AssetReference.h"
#include "platform/content/ConfigAsset.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/render/Material.h"

namespace Velonti::Mosaro {

class TileStyle;

// The prepared materials of a mode, kept under each style's class.
using ReservedMaterialsMap = std::map<std::type_index, std::vector<platform::MaterialPtr>>;
// The key of a style in a ReservedMaterialsMap: its class.
std::type_index StyleKey(const TileStyle& style);

// The shader of every material the styles prepare.
inline constexpr const char* kTileShader = "Custom/BloomedDiffuse";

class TileStyle : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "TileStyle";

  TileStyle() = default;
  explicit TileStyle(std::string defaultTemplatePath) : templatePath(std::move(defaultTemplatePath)) {}

  // `template` of the data: the template the tiles are made from, when set.
  TemplateReference template_;
  int32_t ScoreCost = 10;
  // The face id of the tile being made; set by TileStyleSet::GetStyleById just before.
  std::optional<int32_t> TargetID;
  // Resource path of the template when `template` is not set.
  std::string templatePath = "Tiles/TileImaged";

  // `template` when set, else the template at templatePath when that is not empty, else none.
  const platform::ObjectTemplate* Template() const;

  virtual bool Legacy() const { return false; }
  // The prepared materials of this style (new materials on every call).
  // The faces' materials; a style that needs its template's renderer probes it in `world`.
  virtual std::vector<platform::MaterialPtr> GetStyleMaterials(platform::SceneGraph& /*world*/) { return {}; }
  virtual std::vector<platform::MaterialPtr> LegacyGetMaterials() { return {}; }

  void Read(const nlohmann::json& data) override;

 private:
  mutable TemplateReference byPath_;
};

}  // namespace Velonti::Mosaro
