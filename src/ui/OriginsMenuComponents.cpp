/*
 * Teaches the layout loader to build the five components of the collection menu from JSON entries.
 * Each registered type adds its component to the object and hands it to a reader, which works in
 * two stages. Asset paths are stored at once, while references to other objects are queued until
 * the tree exists, because a named child may not have been built when its parent's entry is read.
 * Queued callbacks hold a handle to their component and do nothing if it has gone by then. A value
 * of the wrong kind is logged and left out, so one bad property does not stop the rest of the
 * entry from being read.
 */
#include "ui/OriginsMenuComponents.h"

#include <string>
#include <string_view>

#include "modes/OriginsCollectionSet.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/base/Log.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/OriginsCollectionButton.h"
#include "ui/OriginsCollectionPanel.h"
#include "ui/OriginsMenu.h"
#include "ui/OriginsPackButton.h"
#include "ui/OriginsPacksPanel.h"

namespace Velonti::Mosaro::UI {
namespace {

using nlohmann::json;
using platform::SceneObject;
using platform::WidgetLayoutContext;

// A string property when present; another kind of value is logged and skipped.
const std::string* OmString(const json& entry, std::string_view key, const WidgetLayoutContext& context) {
  // A missing key gives null silently, since properties are optional, while a key that holds a
  // number or an explicit JSON null is logged first. The returned pointer points into the entry
  // itself, so it must not be kept longer than the JSON.
  const auto it = entry.find(key);
  if (it == entry.end()) return nullptr;
  if (!it->is_string()) {
    platform::log::Error("Layout '{}': '{}' of {} should be a path; skipped", context.LayoutName(), key,
                         entry.value("type", std::string()));
    return nullptr;
  }
  return &it->get_ref<const std::string&>();
}

// An object reference (a child path), set once the whole tree exists.
template <typename C>
void OmLinkObject(C& component, const json& entry, std::string_view key, WidgetLayoutContext& context,
                  platform::ObjectHandle C::*field) {
  // The callback runs later, when the component may already be destroyed, so it captures a handle
  // and checks it instead of keeping the reference.
  platform::Handle<C> self(&component);
  platform::ResolvePathLater(component.Object(), entry, key, context, [self, field](SceneObject& target, const std::string&) {
    if (C* live = self.Get()) live->*field = &target;
  });
}

// The T on the object found at a path (none, logged, when it lacks one).
template <typename T>
T* OmComponentOn(SceneObject& target, const std::string& path, std::string_view key, const WidgetLayoutContext& context) {
  // Null means that the object was found but has no T. The log names both the property and the
  // path, because the path itself was good and only the component is lacking.
  T* found = target.GetComponent<T>();
  if (!found) platform::log::Error("Layout '{}': '{}' names '{}', which lacks the component asked for", context.LayoutName(), key, path);
  return found;
}

// A component reference (the component on the object at a child path).
template <typename T, typename C>
void OmLinkComponent(C& component, const json& entry, std::string_view key, WidgetLayoutContext& context,
                     platform::Handle<T> C::*field) {
  // T is deduced from the member pointer, so the type of the field decides which component is
  // looked for on the target. The context is captured by reference and must still be alive when
  // the callback runs. The key is copied into a string, since a view could outlive its characters.
  // If the component is lacking, the field keeps its earlier value.
  platform::Handle<C> self(&component);
  platform::ResolvePathLater(component.Object(), entry, key, context,
                             [self, field, &context, key = std::string(key)](SceneObject& target, const std::string& path) {
                               C* live = self.Get();
                               if (!live) return;
                               if (T* found = OmComponentOn<T>(target, path, key, context)) live->*field = found;
                             });
}

// A template, so that asset references and button template references go through the same code;
// the type only needs SetPath. An absent or wrongly typed property leaves the reference untouched.
template <typename Reference>
void OmReadReference(const json& entry, std::string_view key, Reference& reference, const WidgetLayoutContext& context) {
  if (const std::string* path = OmString(entry, key, context)) reference.SetPath(*path);
}

// The two asset paths are set when this returns, but the holder and the panels are only filled in
// once the queued links have run.
void OmReadMenu(OriginsMenu& menu, const json& entry, WidgetLayoutContext& context) {
  OmReadReference(entry, "TutorialGameModeInfo", menu.TutorialGameModeInfo, context);
  OmReadReference(entry, "collectionSet", menu.collectionSet, context);
  OmLinkObject(menu, entry, "allCollectionsHolder", context, &OriginsMenu::allCollectionsHolder);
  OmLinkComponent(menu, entry, "collectionsPanel", context, &OriginsMenu::collectionsPanel);
  OmLinkComponent(menu, entry, "packsPanel", context, &OriginsMenu::packsPanel);
}

void OmReadCollectionPanel(OriginsCollectionPanel& panel, const json& entry, WidgetLayoutContext& context) {
  OmReadReference(entry, "CollectionButton", panel.CollectionButton, context);
  OmLinkObject(panel, entry, "RecentlyPlayed", context, &OriginsCollectionPanel::RecentlyPlayed);
  OmLinkObject(panel, entry, "AllCollections", context, &OriginsCollectionPanel::AllCollections);
}

// All four properties are components on child objects, so none of these fields is filled in yet
// when this returns.
void OmReadCollectionButton(OriginsCollectionButton& button, const json& entry, WidgetLayoutContext& context) {
  OmLinkComponent(button, entry, "button", context, &OriginsCollectionButton::button);
  OmLinkComponent(button, entry, "buttonText", context, &OriginsCollectionButton::buttonText);
  OmLinkComponent(button, entry, "collectionImage", context, &OriginsCollectionButton::collectionImage);
  OmLinkComponent(button, entry, "collectionProgressText", context, &OriginsCollectionButton::collectionProgressText);
}

void OmReadPacksPanel(OriginsPacksPanel& panel, const json& entry, WidgetLayoutContext& context) {
  OmReadReference(entry, "SetButton", panel.SetButton, context);
  OmLinkObject(panel, entry, "Content", context, &OriginsPacksPanel::Content);
  OmLinkComponent(panel, entry, "CollectionName", context, &OriginsPacksPanel::CollectionName);
}

// The single references use the shared helpers. The star list needs its own code below, because
// those helpers fill one field from one path.
void OmReadPackButton(OriginsPackButton& button, const json& entry, WidgetLayoutContext& context) {
  OmLinkComponent(button, entry, "button", context, &OriginsPackButton::button);
  OmLinkComponent(button, entry, "buttonText", context, &OriginsPackButton::buttonText);
  OmLinkComponent(button, entry, "packImage", context, &OriginsPackButton::packImage);
  OmLinkObject(button, entry, "lockGO", context, &OriginsPackButton::lockGO);
  OmLinkObject(button, entry, "starsHolder", context, &OriginsPackButton::starsHolder);
  // Without the property the list stays as it is, and nothing is logged.
  const auto it = entry.find("_starsImages");
  if (it == entry.end()) return;
  if (!it->is_array()) {
    platform::log::Error("Layout '{}': '_starsImages' of OriginsPackButton should be a list of paths; skipped", context.LayoutName());
    return;
  }
  // The strings are collected now, so the queued callback does not depend on the JSON entry. Order
  // matters, because a star's index decides from how many earned stars it shows. A rejected entry
  // leaves no gap: ["A", 5, "B"] gives A index 0 and B index 1.
  std::vector<std::string> paths;
  for (const auto& item : *it) {
    if (item.is_string()) {
      paths.push_back(item.get<std::string>());
    } else {
      platform::log::Error("Layout '{}': '_starsImages' of OriginsPackButton holds an entry that is no path; left out",
                           context.LayoutName());
    }
  }
  platform::Handle<OriginsPackButton> self(&button);
  // Resolving has to wait for the child objects. The paths are moved into the callback, while the
  // context is only referenced and has to live until the callback has run.
  context.Later([self, &context, paths = std::move(paths)] {
    if (!self) return;
    // Emptied first, so that the list ends up holding just the images named by the layout.
    self->_starsImages.clear();
    for (const std::string& path : paths) {
      SceneObject* target = context.Resolve(self->Object(), path);
      // A path that does not resolve, or whose object has no image, is passed over, and the stars
      // after it move down one place.
      if (auto* image = target ? OmComponentOn<platform::Image>(*target, path, "_starsImages", context) : nullptr) {
        self->_starsImages.emplace_back(image);
      }
    }
  });
}

// T is named by the caller, while the reader's type is deduced. The component is added before the
// reader runs, so the reader fills in the live component and its handles refer to that one.
template <typename T, typename Reader>
void OmRegister(const char* type, Reader reader) {
  platform::WidgetComponentRegistry::Register(type, [reader](SceneObject& object, const json& entry, WidgetLayoutContext& context) {
    reader(object.AddComponent<T>(), entry, context);
  });
}

}  // namespace

// Has to run before a layout using these types is loaded, as nothing here registers itself. The
// names must match the "type" values in the layouts exactly.
void RegisterOriginsMenuComponents() {
  OmRegister<OriginsMenu>("OriginsMenu", OmReadMenu);
  OmRegister<OriginsCollectionPanel>("OriginsCollectionPanel", OmReadCollectionPanel);
  OmRegister<OriginsCollectionButton>("OriginsCollectionButton", OmReadCollectionButton);
  OmRegister<OriginsPacksPanel>("OriginsPacksPanel", OmReadPacksPanel);
  OmRegister<OriginsPackButton>("OriginsPackButton", OmReadPackButton);
}

}  // namespace Velonti::Mosaro::UI
