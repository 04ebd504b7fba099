#pragma once
// Display layers by name. The first few are built in; a game defines its own on top.
#include <string>
#include <string_view>

namespace platform {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Names a free layer slot (8 to 31). Throws when the slot is out of range.
  static void Define(int layer, std::string name);
};

}  // namespace platform
