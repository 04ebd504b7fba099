#pragma once
// Finding the parts of a dialog by the child names its layout gives them. A part that is
// missing is logged with the dialog's name and left empty: the dialog still opens.
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

// The T on the child at a path, or with `inChildren` the first T at or below it (inactive
// ones too); `kind` names the part in the log ("a text", "a button").
template <typename T>
T* FindDialogPart(const platform::SceneObject& dialog, std::string_view path, std::string_view kind,
                  bool inChildren = false) {
  platform::SceneObject* child = dialog.FindChild(path);
  T* found = nullptr;
  if (child) found = inChildren ? child->GetComponentInChildren<T>(true) : child->GetComponent<T>();
  if (!found) platform::log::Error("Dialog '{}' has no {} {} '{}'", dialog.Name(), kind, inChildren ? "in" : "at", path);
  return found;
}

// Sets the text of the text widget at a child path, when there is one.
inline void SetChildText(const platform::SceneObject& root, std::string_view path, const std::string& text) {
  if (platform::SceneObject* child = root.FindChild(path)) {
    if (auto* widget = child->GetComponent<platform::TextWidget>()) widget->SetText(text);
  }
}

}  // namespace Velonti::Mosaro::UI
