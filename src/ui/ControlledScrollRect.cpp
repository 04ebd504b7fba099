/*
 * Lets the base scroll view handle each drag event first and raises the matching event afterwards,
 * so a listener finds the drag already applied.
 */
#include "ui/ControlledScrollRect.h"

namespace Velonti::Mosaro::UI {

void ControlledScrollRect::OnBeginDrag(const platform::WidgetPointerEvent& event) {
  ScrollRect::OnBeginDrag(event);
  OnBeginDragAction.Invoke(event);
}

void ControlledScrollRect::OnDrag(const platform::WidgetPointerEvent& event) {
  ScrollRect::OnDrag(event);
  OnDragAction.Invoke(event);
}

void ControlledScrollRect::OnEndDrag(const platform::WidgetPointerEvent& event) {
  ScrollRect::OnEndDrag(event);
  OnEndDragAction.Invoke(event);
}

void ControlledScrollRect::OnScroll(const platform::WidgetPointerEvent& event) {
  if (WheelMovesContent) ScrollRect::OnScroll(event);
  // Raised whether or not the content moved, but not for a zero turn or an inactive view.
  if (event.scrollDelta != 0.0f && IsActiveAndEnabled()) OnScrollAction.Invoke(event.scrollDelta);
}

}  // namespace Velonti::Mosaro::UI
