/*
 * Ties component type names used in layouts to functions that add the component to an object and
 * read its properties from the layout entry. RegisterViewComponents first runs the registration
 * functions of the other interface parts, then registers the view framework's own types here. The
 * small readers above it treat properties as optional: what is missing or unusable leaves the
 * component's value as it was. A reference to another object is resolved later through the layout
 * context.
 */
#include "ui/ViewComponents.h"

#include <string_view>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/BaseInfoLable.h"
#include "ui/BaseModalView.h"
#include "ui/BoardWidgetComponents.h"
#include "ui/DialogComponents.h"
#include "ui/DialogHeader.h"
#include "ui/HudComponentTypes.h"
#include "ui/LoadingScreen.h"
#include "ui/GameView.h"
#include "ui/HouseAds.h"
#include "ui/GameOverViewComponents.h"
#include "ui/NotificationDialog.h"
#include "ui/ScrollableMainMenu.h"
#include "ui/OriginsMenuComponents.h"
#include "ui/ScrollableTutorial.h"
#include "ui/SelectableGroup.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {
namespace {

using platform::SceneObject;
using platform::WidgetLayoutContext;
using nlohmann::json;

// A bool property when present; another kind of value is logged and skipped.
void ViewReadBool(const json& entry, std::string_view key, bool& out, const WidgetLayoutContext& context) {
  // On every early return the target is left untouched, so the component's own default stands. The
  // check is strict: "InFront": 1 is a number, so it is logged and not taken as true.
  const auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_boolean()) {
    platform::log::Error("Layout '{}': '{}' of {} should be true or false; skipped", context.LayoutName(), key,
                         entry.value("type", std::string()));
    return;
  }
  out = it->get<bool>();
}

// Takes the base class, so the plain modal view, the question dialog and the notification dialog
// all read InFront the same way.
void ViewReadModal(BaseModalView& view, const json& entry, WidgetLayoutContext& context) {
  ViewReadBool(entry, "InFront", view.InFront, context);
}

void ViewReadSprite(const json& entry, std::string_view key, platform::Sprite& out) {
  if (const auto it = entry.find(key); it != entry.end()) {
    // Read into a local first, so that a sprite that fails to read cannot leave a half-filled
    // value in the component.
    platform::Sprite sprite;
    if (platform::ReadSprite(*it, sprite)) out = sprite;
  }
}

}  // namespace

// The names given here are the "type" values that layouts use, so renaming one breaks the layouts
// that name it. Registration has to come before a layout with these types is built.
void RegisterViewComponents() {
  using platform::WidgetComponentRegistry;
  RegisterHudComponents();
  RegisterBoardWidgetComponents();
  RegisterGameViewComponents();
  RegisterHouseAdComponents();
  RegisterDialogComponents();
  RegisterScrollableMenuComponents();
  RegisterLoadingScreenComponents();
  RegisterMainMenuComponents();
  RegisterOriginsMenuComponents();
  RegisterScrollableTutorialComponents();
  // Takes no properties, so the entry is ignored; the same goes for UIComponent below.
  WidgetComponentRegistry::Register("BaseView", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<BaseView>();
  });
  WidgetComponentRegistry::Register("BaseModalView", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    ViewReadModal(object.AddComponent<BaseModalView>(), entry, context);
  });
  WidgetComponentRegistry::Register("SimpleQuestionDialog", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& dialog = object.AddComponent<SimpleQuestionDialog>();
    ViewReadModal(dialog, entry, context);
    // Read in addition to InFront; the notification dialog has no such property here.
    ViewReadBool(entry, "IgnoreEsc", dialog.IgnoreEsc, context);
  });
  WidgetComponentRegistry::Register("NotificationDialog", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    ViewReadModal(object.AddComponent<NotificationDialog>(), entry, context);
  });
  WidgetComponentRegistry::Register("UIComponent", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<UIComponent>();
  });
  WidgetComponentRegistry::Register("DialogHeader", [](SceneObject& object, const json& entry, WidgetLayoutContext&) {
    auto& header = object.AddComponent<DialogHeader>();
    ViewReadSprite(entry, "Highlighted", header.Highlighted);
    ViewReadSprite(entry, "Pressed", header.Pressed);
    ViewReadSprite(entry, "Normal", header.Normal);
  });
  WidgetComponentRegistry::Register("BaseInfoLable", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& label = object.AddComponent<BaseInfoLable>();
    // The component has already been added at this point, so a missing or wrong property still
    // leaves a label on the object, only without a text assigned from here.
    const auto it = entry.find("TextComponent");
    if (it == entry.end()) return;
    if (!it->is_string()) {
      platform::log::Error("Layout '{}': 'TextComponent' of BaseInfoLable should be a child path; skipped",
                           context.LayoutName());
      return;
    }
    // The path may name an object that does not exist yet while this entry is being read, so the
    // lookup is put off. The path is copied into the lambda because the entry need not outlive
    // this call; object, label and context are held by reference and must still exist when it
    // runs.
    context.Later([&object, &label, &context, path = it->get<std::string>()] {
      SceneObject* target = context.Resolve(object, path);
      // An unresolved path ends here without a message from this function; the error below is for
      // an object that was found but has no TextWidget.
      if (!target) return;
      if (auto* text = target->GetComponent<platform::TextWidget>()) {
        label.TextComponent = text;
      } else {
        platform::log::Error("Layout '{}': 'TextComponent' of BaseInfoLable names '{}', which has no text",
                             context.LayoutName(), path);
      }
    });
  });
  RegisterGameOverViewComponents();
}

}  // namespace Velonti::Mosaro::UI
