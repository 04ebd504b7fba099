/*
 * Turns input on a mode tile into two separate effects: a click on the button raises OnClickAction
 * with the tile's mode, while pointer and focus events only change the look of the header.
 * OnCreate has to come first because it fills the handles the other methods use, and a handler
 * whose handle is empty does nothing.
 */
#include "ui/ModeSelector.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void ModeSelector::OnCreate() {
  _background = Object().GetComponent<platform::Button>();
  _header = Object().GetComponentInChildren<DialogHeader>(true);
  if (platform::Button* button = _background.Get()) {
    clickToken_ = button->onClick.Subscribe([this] { OnClick(); });
  } else {
    platform::log::Error("Mode tile '{}' has no button", Object().Name());
  }
}

void ModeSelector::OnDestroy() {
  // The subscribed lambda holds this, so it is removed while the button may outlive the tile.
  if (platform::Button* button = _background.Get()) button->onClick.Unsubscribe(clickToken_);
}

// ModeType is read at click time, so the layout can set it after OnCreate has subscribed.
void ModeSelector::OnClick() { OnClickAction.Invoke(ModeType); }

void ModeSelector::OnPointerDown(const platform::WidgetPointerEvent&) {
  if (DialogHeader* header = _header.Get()) header->Press(true);
}

void ModeSelector::OnPointerUp(const platform::WidgetPointerEvent&) {
  if (DialogHeader* header = _header.Get()) header->Press(false);
}

void ModeSelector::OnPointerEnter(const platform::WidgetPointerEvent&) {
  if (DialogHeader* header = _header.Get()) header->Highlight(true);
}

void ModeSelector::OnPointerExit(const platform::WidgetPointerEvent&) {
  if (DialogHeader* header = _header.Get()) header->Highlight(false);
}

void ModeSelector::OnSelect() {
  if (DialogHeader* header = _header.Get()) header->Highlight(true);
}

void ModeSelector::OnDeselect() {
  if (DialogHeader* header = _header.Get()) header->Highlight(false);
}

}  // namespace Velonti::Mosaro::UI
