/*
 * Fills selectable groups from two sources: the layout entry names the default control, and the
 * first frame collects the controls found below the group. It also registers the controlled scroll
 * view and passes on to the registration of the menu sections, so one call covers them all.
 */
#include "ui/SelectableGroup.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/ControlledScrollRect.h"
#include "ui/MenuSections.h"

// The list is emptied first so that a repeated start cannot enter a control twice. Controls added
// below the group afterwards are not picked up.
void SelectableGroup::OnStart() {
  listOfSelectable.clear();
  for (platform::Selectable* selectable : Object().GetComponentsInChildren<platform::Selectable>(true)) {
    listOfSelectable.emplace_back(selectable);
  }
}

namespace Velonti::Mosaro::UI {

void RegisterScrollableMenuComponents() {
  using nlohmann::json;
  platform::WidgetComponentRegistry::Register(
      "SelectableGroup", [](platform::SceneObject& object, const json& entry, platform::WidgetLayoutContext& context) {
        auto& group = object.AddComponent<::SelectableGroup>();
        platform::Handle<::SelectableGroup> self(&group);
        // The path is resolved later, so the group is held by handle and checked again. A target
        // without a selectable control is logged and defaultSelection stays empty.
        platform::ResolvePathLater(object, entry, "defaultSelection", context,
                                   [self, &context](platform::SceneObject& target, const std::string& path) {
                                     if (!self) return;
                                     if (auto* selectable = target.GetComponent<platform::Selectable>()) {
                                       self->defaultSelection = selectable;
                                     } else {
                                       platform::log::Error("Layout '{}': the default selection '{}' has no selectable control",
                                                            context.LayoutName(), path);
                                     }
                                   });
      });
  platform::WidgetComponentRegistry::Register(
      "ControlledScrollRect", [](platform::SceneObject& object, const json& entry, platform::WidgetLayoutContext& context) {
        platform::ApplyScrollRectProperties(object.AddComponent<ControlledScrollRect>(), entry, context);
      });
  RegisterMenuSections();
}

}  // namespace Velonti::Mosaro::UI
