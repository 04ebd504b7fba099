/*
 * Scrolls a list just far enough to bring a selected entry back into the visible band. Entry edges
 * and band are compared in the content's own units, with 0 at the top edge and negative values
 * below it.
 */
#include "ui/EventSensitiveScrollRect.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/widgets/RectTransform.h"

void EventSensitiveScrollRect::OnCreate() {
  sr = Object().GetComponent<platform::ScrollRect>();
  if (!sr) platform::log::Error("'{}' keeps entries in view but has no scroll view", Object().Name());
}

void EventSensitiveScrollRect::OnUpdateSelected(platform::SceneObject* selectedObject) {
  platform::ScrollRect* scroll = sr.Get();
  if (!scroll || !selectedObject) return;
  platform::RectTransform* content = scroll->content.Get();
  if (!content) return;
  const platform::RectTransform* viewport = scroll->viewport.Get();
  if (!viewport) viewport = &platform::RectTransform::Of(scroll->Object());

  const float contentHeight = content->Size().y;
  const float viewHeight = viewport->Size().y;
  if (contentHeight <= viewHeight) return;  // everything shows
  // The entry's centre and height in the content's units, measured from the content's top edge
  // (downwards negative).
  const platform::Rect item = platform::RectTransform::Of(*selectedObject).CanvasRect();
  const platform::Rect whole = content->CanvasRect();
  // Canvas sizes can differ from content units; a flat content rectangle falls back to 1 to avoid
  // dividing by zero.
  const float scale = whole.Size().y > 0.0f ? contentHeight / whole.Size().y : 1.0f;
  const float y = (item.Center().y - whole.max.y) * scale;
  const float h = item.Size().y * scale;

  // Position 1 is the top. With content 1000 and view 400, it gives -400, and position 0 gives
  // -1000.
  const float bottom = (contentHeight - viewHeight) * scroll->VerticalNormalizedPosition() - contentHeight;
  float newBottom = bottom;
  if (y + h / 2.0f > bottom + viewHeight) {
    newBottom = y + h / 2.0f - viewHeight + SCROLL_MARGIN * h;
  } else if (y - h / 2.0f < bottom) {
    newBottom = y - h / 2.0f - SCROLL_MARGIN * h;
  } else {
    return;
  }
  // With those sizes at the top, an entry 100 high centred at -550 gives newBottom -630, hence
  // (1000 - 630) / 600, about 0.62.
  scroll->SetNormalizedPosition({0.0f, std::clamp((contentHeight + newBottom) / (contentHeight - viewHeight), 0.0f, 1.0f)});
}
