#pragma once
// A part of a page that Tab reaches as one: the scrolling page glides to the group's rectangle.
// It knows the selectable controls inside it (inactive ones too, gathered at its first frame)
// and the one the scene marks as its default.
//
//   {"type": "SelectableGroup", "defaultSelection": "Tiles/Endless"}
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Selectable.h"

class SelectableGroup : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SelectableGroup";

  // Set by the scene.
  platform::Handle<platform::Selectable> defaultSelection;
  std::vector<platform::Handle<platform::Selectable>> listOfSelectable;

  void OnStart() override;
  // Nothing: a group is reached by scrolling to it, its controls keep their own focus.
  void SelectFirst() {}
};

namespace Velonti::Mosaro::UI {
// The layout types "SelectableGroup" and "ControlledScrollRect".
void RegisterScrollableMenuComponents();
}  // namespace Velonti::Mosaro::UI
