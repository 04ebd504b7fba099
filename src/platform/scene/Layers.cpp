/*
 * Keeps one process-wide table of 32 layer names, indexed directly by layer number and searched
 * linearly by name. When two slots share a name, the lowest index wins.
 */
#include "platform/scene/Layers.h"

#include <array>
#include <stdexcept>

namespace platform {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
  if (layer < 8 || layer >= kCount) throw std::out_of_range("Layers 8 to 31 can be named, not " + std::to_string(layer));
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace platform
