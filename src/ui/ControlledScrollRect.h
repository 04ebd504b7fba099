#pragma once
// A scroll view that tells others about the player's drags: after its own handling of a
// begin-drag, drag and end-drag it raises the matching notification (the scrolling page stops
// its glide when a drag begins). A wheel turn over it is told too (with its notches); with
// WheelMovesContent off the view leaves the moving to whoever listens (a page that goes from
// section to section).
#include "platform/scene/Event.h"
#include "platform/widgets/ScrollRect.h"

namespace Velonti::Mosaro::UI {

class ControlledScrollRect : public platform::ScrollRect {
 public:
  static constexpr const char* kTypeName = "ControlledScrollRect";

  platform::Event<const platform::WidgetPointerEvent&> OnBeginDragAction;
  platform::Event<const platform::WidgetPointerEvent&> OnDragAction;
  platform::Event<const platform::WidgetPointerEvent&> OnEndDragAction;
  platform::Event<float> OnScrollAction;
  bool WheelMovesContent = true;

  void OnBeginDrag(const platform::WidgetPointerEvent& event) override;
  void OnDrag(const platform::WidgetPointerEvent& event) override;
  void OnEndDrag(const platform::WidgetPointerEvent& event) override;
  void OnScroll(const platform::WidgetPointerEvent& event) override;
};

}  // namespace Velonti::Mosaro::UI
