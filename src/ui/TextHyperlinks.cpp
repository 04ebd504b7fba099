/*
 * A click runs from the pointer position to the link found there and on to the system browser;
 * without a text on its object the component ignores clicks.
 */
#include "ui/TextHyperlinks.h"

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void TextHyperlinks::OnCreate() {
  Text = Object().GetComponent<platform::TextWidget>();
  if (!Text) platform::log::Error("TextHyperlinks on '{}' finds no text on its object", Object().Name());
}

void TextHyperlinks::OnPointerClick(const platform::WidgetPointerEvent& event) {
  platform::TextWidget* text = Text.Get();
  if (!text) return;
  // An empty optional means no link at this point, so the click is logged and ends there.
  const std::optional<std::string> link = text->FindLinkAt(event.position);
  platform::log::Info("Link under the pointer: {}", link ? *link : std::string("none"));
  if (link) platform::DeviceInfo::Current().OpenURL(*link);
}

}  // namespace Velonti::Mosaro::UI
