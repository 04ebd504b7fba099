#pragma once
// Other places for some of a screen's widgets while its canvas is narrower than MaxAspect (a
// portrait window): each named child takes the anchors, pivot and position given for it, and
// gets its own back when the canvas widens again; a place may give a size too (the rectangle's
// size beyond its anchors, as "size" in a layout's rect).
//
//   {"type": "NarrowScreenPlacement", "MaxAspect": 1.1,
//    "Places": {"Score": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [36, -184]}},
//    "Switches": {"Cards": ["HorizontalLayoutGroup", "GridLayoutGroup"]}}
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace Velonti::Mosaro::UI {

class NarrowScreenPlacement : public platform::Component {
 public:
  static constexpr const char* kTypeName = "NarrowScreenPlacement";

  struct Place {
    std::string path;
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f};
    std::optional<glm::vec2> size;
  };
  // A child whose layout group changes kind while narrow (a row of cards that becomes a grid):
  // the group of kind Wide is switched off and the one of kind Narrow on, and back when wide.
  // Kinds: "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup". When both kinds
  // are the same, the child's first group of that kind is the wide one and its second the narrow
  // one (a column with other padding and alignment while narrow).
  struct Switch {
    std::string path;
    std::string Wide, Narrow;
  };
  float MaxAspect = 1.1f;  // canvas width over height
  std::vector<Place> Places;
  std::vector<Switch> Switches;

  bool Narrow() const { return narrow_; }

  void OnUpdate() override;

 private:
  bool narrow_ = false;
  std::vector<std::optional<Place>> wide_;  // the layout's own places, kept while narrow
  void Apply(bool narrow);
};

void RegisterNarrowScreenPlacement();

}  // namespace Velonti::Mosaro::UI
