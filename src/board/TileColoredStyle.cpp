/*
 * Reads a list of face colours from JSON and turns it into tinted materials for the tiles. Read
 * fills Colors through ParseColor, and GetStyleMaterials later builds a flat list from it.
 * Position carries the meaning throughout: a colour's place in the list is its face id, so no step
 * may drop an entry.
 */
#include "board/TileColoredStyle.h"

#include <algorithm>

#include "board/TemplateProbe.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {
namespace {

// Reads hex digits from the left and scales the result to 0..1: "80" becomes 128, then about
// 0.502. The division by 255 fits two digits, which is what ParseColor passes.
std::optional<float> HexByte(std::string_view text) {
  int value = 0;
  for (char c : text) {
    value *= 16;
    if (c >= '0' && c <= '9') {
      value += c - '0';
    } else if (c >= 'a' && c <= 'f') {
      value += c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      value += c - 'A' + 10;
    } else {
      return std::nullopt;
    }
  }
  return static_cast<float>(value) / 255.0f;
}

}  // namespace

std::optional<platform::Color> TileColoredStyle::ParseColor(const nlohmann::json& value) {
  if (value.is_array()) {
    if (value.size() != 3 && value.size() != 4) return std::nullopt;
    // Starts as opaque white, so a colour of three numbers keeps an alpha of 1. The numbers are
    // taken as they come, without clamping.
    platform::Color color(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      color[static_cast<int>(i)] = value[i].get<float>();
    }
    return color;
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    platform::Color color(1.0f);
    // Seven characters give three channels and nine give four: "#FF8000" becomes 1, about 0.502,
    // 0, with alpha left at 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      const auto channel = HexByte(std::string_view(text).substr(1 + i * 2, 2));
      if (!channel) return std::nullopt;
      color[static_cast<int>(i)] = *channel;
    }
    return color;
  }
  return std::nullopt;
}

std::vector<platform::MaterialPtr> TileColoredStyle::GetStyleMaterials(platform::SceneGraph& world) {
  // At least one slot, so that a colour still gets a material when the probe reports none.
  const int slots = std::max(1, ProbeTemplateRenderer(world, Template()).slotCount);
  std::vector<platform::MaterialPtr> materials;
  materials.reserve(Colors.size() * static_cast<size_t>(slots));
  for (const platform::Color& color : Colors) {
    for (int slot = 0; slot < slots; ++slot) {
      auto material = std::make_shared<platform::Material>(kTileShader);
      material->SetColor("_Color", color);
      materials.push_back(std::move(material));
    }
  }
  return materials;
}

void TileColoredStyle::Read(const nlohmann::json& data) {
  TileStyle::Read(data);
  const auto it = data.find("Colors");
  if (it == data.end() || it->is_null()) return;
  if (!it->is_array()) {
    platform::log::Warning("Style '{}': Colors should be a list of colours; keeping its default", Name());
    return;
  }
  // Cleared only once the data proves to be a list; an empty list therefore leaves no colours.
  Colors.clear();
  for (const auto& entry : *it) {
    if (auto color = ParseColor(entry)) {
      Colors.push_back(*color);
    } else {
      // Kept as white so that the face ids of the later colours stay where they are.
      platform::log::Warning("Style '{}': the colour {} is malformed; white is used", Name(), entry.dump());
      Colors.emplace_back(1.0f);
    }
  }
}

}  // namespace Velonti::Mosaro
