#pragma once
// A drop-down list: the caption shows the chosen option; a click (or submit) opens the list made
// from the inactive child "Template" (copied under the root canvas as "Dropdown List"): its
// descendant "Item" (a Toggle with a text child "Item Label" and optionally an image "Item Image")
// is copied once per option, laid out top to bottom, with the chosen option's toggle on. Behind the
// list a full-canvas "Blocker" closes the list when pressed. Choosing an item sets the value,
// notifies and closes the list. The back key is not the list's business.
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace platform {

class Canvas;

struct DropdownOption {
  std::string text;
  Sprite image;
};

class Dropdown : public Selectable {
 public:
  std::vector<DropdownOption> options;
  Handle<TextWidget> captionText;
  Handle<Image> captionImage;
  Handle<RectTransform> templateRect;
  Event<int> onValueChanged;

  int Value() const { return value_; }
  // Clamped to the options; notifies only when it changed.
  void SetValue(int value, bool notify = true);
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return list_.Get() != nullptr; }
  // The open list's item objects, in option order (empty when closed).
  std::vector<SceneObject*> Items() const;

  void OnStart() override;
  void OnPointerClick(const WidgetPointerEvent&) override;
  void OnSubmit() override;
  void OnDisable() override;

 private:
  void BuildList(RectTransform& shape, SceneObject& itemShape, Canvas& canvas);
  int value_ = 0;
  ObjectHandle list_;
  ObjectHandle blocker_;
  std::vector<ObjectHandle> items_;
};

}  // namespace platform
