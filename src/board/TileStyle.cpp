/*
 * Holds what all tile styles share: finding the template, reading the common fields and keying
 * prepared materials by class.
 */
#include "board/TileStyle.h"

#include "platform/content/AssetFields.h"

namespace Velonti::Mosaro {

// The reference is to a polymorphic type, so typeid gives the actual subclass. Two styles of the
// same class therefore have the same key.
std::type_index StyleKey(const TileStyle& style) { return std::type_index(typeid(style)); }

const platform::ObjectTemplate* TileStyle::Template() const {
  if (const platform::ObjectTemplate* set = template_.Get()) return set;
  if (templatePath.empty()) return nullptr;
  if (byPath_.Path() != templatePath) byPath_.SetPath(templatePath);
  return byPath_.Get();
}

void TileStyle::Read(const nlohmann::json& data) {
  ReadReference(data, "template", template_);
  platform::fields::Read(data, "ScoreCost", ScoreCost);
  int32_t target = 0;
  // Goes through a local so that TargetID stays unset when no value was read.
  if (platform::fields::Read(data, "TargetID", target)) TargetID = target;
  platform::fields::Read(data, "templatePath", templatePath);
}

}  // namespace Velonti::Mosaro
