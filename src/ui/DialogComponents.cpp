/*
 * Registers a factory for each dialog or control type under the name a layout gives as "type". A
 * factory adds its component to the object being built and then reads the properties that type has
 * from the layout entry. Flags are read at once, while references to other objects wait until the
 * whole tree exists, because the children they name may not have been made when the factory runs.
 * A bad property is logged and leaves its member as it was, so the rest of the dialog is still
 * built.
 */
#include "ui/DialogComponents.h"

#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "platform/widgets/Selectable.h"
#include "ui/AchievementsView.h"
#include "ui/DeleteLanguageSelect.h"
#include "ui/LeaderboardsView.h"
#include "ui/PauseDialog.h"
#include "ui/RewardForAdDialogView.h"
#include "ui/SettingsDialog.h"
#include "ui/SocialButtonAchievemnts.h"
#include "ui/SoundPanelComponent.h"
#include "ui/TextHyperlinks.h"
#include "ui/TimeInBottleDialogView.h"

namespace Velonti::Mosaro::UI {
namespace {

using platform::SceneObject;
using platform::WidgetLayoutContext;
using nlohmann::json;

// An absent "InFront" keeps the view's own default without a log. Only a real boolean is taken: 1
// or "true" in quotes is reported and also keeps the default.
void DialogsReadInFront(BaseModalView& view, const json& entry, const WidgetLayoutContext& context) {
  const auto it = entry.find("InFront");
  if (it == entry.end()) return;
  if (!it->is_boolean()) {
    platform::log::Error("Layout '{}': 'InFront' of {} should be true or false; skipped", context.LayoutName(),
                         entry.value("type", std::string()));
    return;
  }
  view.InFront = it->get<bool>();
}

// Once the tree exists: the object at the property's child path into `assign` (none, logged,
// when the path is not a text or names nothing).
template <typename Assign>
void DialogsResolveLater(SceneObject& object, const json& entry, std::string_view key, WidgetLayoutContext& context,
                         Assign assign) {
  // The key is copied into a string because the callback runs after this function has returned,
  // when the text behind the view may be gone; `assign` is captured by value for the same reason.
  platform::ResolvePathLater(object, entry, key, context,
                             [assign, key = std::string(key)](SceneObject& target, const std::string& path) {
                               assign(target, key, path);
                             });
}

// The T on the object at the property's path.
template <typename T>
void DialogsResolveComponent(SceneObject& object, const json& entry, std::string_view key, WidgetLayoutContext& context,
                             platform::Handle<T>& out, std::string_view kind) {
  // `out` and `context` are captured by reference, so both must still exist when the path is
  // resolved. The callers pass handles that are members of the component just added, never locals;
  // `kind` is copied since it is only a view.
  DialogsResolveLater(object, entry, key, context,
                      [&out, &context, kind = std::string(kind)](SceneObject& target, const std::string& name,
                                                                 const std::string& path) {
                        if (T* found = target.GetComponent<T>()) {
                          out = found;
                        } else {
                          platform::log::Error("Layout '{}': '{}' names '{}', which has no {}", context.LayoutName(),
                                               name, path, kind);
                        }
                      });
}

}  // namespace

void RegisterDialogComponents() {
  using platform::WidgetComponentRegistry;
  // The new component is passed on as a BaseModalView, so one helper reads "InFront" for the
  // dialogs that have it.
  WidgetComponentRegistry::Register("PauseDialog", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    DialogsReadInFront(object.AddComponent<PauseDialog>(), entry, context);
  });
  WidgetComponentRegistry::Register("SettingsDialog", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& dialog = object.AddComponent<SettingsDialog>();
    DialogsReadInFront(dialog, entry, context);
    // With "QualityDropDown": "Panel/Quality", the handle is filled later with the Dropdown found
    // on that child; if the child has no Dropdown, the handle stays empty and the log names the
    // property and the path.
    DialogsResolveComponent(object, entry, "QualityDropDown", context, dialog.QualityDropDown, "drop-down list");
    DialogsResolveComponent(object, entry, "DragEnableToggle", context, dialog.DragEnableToggle, "toggle");
    DialogsResolveComponent(object, entry, "AnalyticsToggle", context, dialog.AnalyticsToggle, "toggle");
    DialogsResolveComponent(object, entry, "FreeTilesToggle", context, dialog.FreeTilesToggle, "toggle");
    // This member points to the object itself rather than to a component on it, so whatever object
    // the path names is accepted without a type check.
    DialogsResolveLater(object, entry, "RecomendedButton", context,
                        [&dialog](SceneObject& target, const std::string&, const std::string&) {
                          dialog.RecomendedButton = &target;
                        });
  });
  WidgetComponentRegistry::Register("TimeInBottleDialogView", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    DialogsReadInFront(object.AddComponent<TimeInBottleDialogView>(), entry, context);
  });
  WidgetComponentRegistry::Register("RewardForAdDialogView", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    DialogsReadInFront(object.AddComponent<RewardForAdDialogView>(), entry, context);
  });
  WidgetComponentRegistry::Register("SoundPanelComponent", [](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    auto& panel = object.AddComponent<SoundPanelComponent>();
    DialogsResolveComponent(object, entry, "MusicSlider", context, panel.MusicSlider, "slider");
    DialogsResolveComponent(object, entry, "SfxSlider", context, panel.SfxSlider, "slider");
  });
  // The types from here on read nothing from the layout entry; their factories only add the
  // component.
  WidgetComponentRegistry::Register("AchievementsView", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<AchievementsView>();
  });
  WidgetComponentRegistry::Register("LeaderboardsView", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<LeaderboardsView>();
  });
  // The picker looks for its drop-down list on its own object in OnStart, so no path is needed
  // here.
  WidgetComponentRegistry::Register("DeleteLanguageSelect", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<DeleteLanguageSelect>();
  });
  WidgetComponentRegistry::Register("SocialButtonAchievemnts", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<SocialButtonAchievemnts>();
  });
  WidgetComponentRegistry::Register("TextHyperlinks", [](SceneObject& object, const json&, WidgetLayoutContext&) {
    object.AddComponent<TextHyperlinks>();
  });
}

}  // namespace Velonti::Mosaro::UI
