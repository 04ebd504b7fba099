#pragma once
// Tells others when the keyboard focus comes to its object (no namespace, as the scene data
// names it). What listens, for example a list that keeps the focused entry in view, is scene data.
//
//   item->OnItemSelect.Subscribe([&](platform::SceneObject* selected) { list->OnUpdateSelected(selected); });
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetEvents.h"

class SelectionItem : public platform::Component, public platform::WidgetSelectHandler {
 public:
  static constexpr const char* kTypeName = "SelectionItem";

  // Raised with the selected object (this item's own).
  platform::Event<platform::SceneObject*> OnItemSelect;

  void OnSelect() override { OnItemSelect.Invoke(&Object()); }
};
