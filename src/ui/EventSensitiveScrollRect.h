#pragma once
// Keeps a selected entry of a vertical list in view (no namespace, as the scene data names it).
// It sits next to the list's scroll view; when an entry above or below the visible band gets the
// focus, the list moves so that the entry shows with a margin of SCROLL_MARGIN of its height.
//
//   item->OnItemSelect.Subscribe([list](platform::SceneObject* selected) { list->OnUpdateSelected(selected); });
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/ScrollRect.h"

class EventSensitiveScrollRect : public platform::Component {
 public:
  static constexpr const char* kTypeName = "EventSensitiveScrollRect";
  static inline float SCROLL_MARGIN = 0.3f;

  // Takes the scroll view on its object.
  void OnCreate() override;

  // Moves the list when the entry (a child of the list's content) is outside the visible band;
  // otherwise nothing changes.
  void OnUpdateSelected(platform::SceneObject* selectedObject);

  platform::ScrollRect* Scroll() const { return sr.Get(); }

 private:
  platform::Handle<platform::ScrollRect> sr;
};
