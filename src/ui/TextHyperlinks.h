#pragma once
// Links in a rich text: a touch or click on a link opens its id as a web address in the system
// browser; anywhere else on the text nothing happens. Goes on the object of the text (listed
// after it in a layout).
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetEvents.h"

namespace Velonti::Mosaro::UI {

class TextHyperlinks : public platform::Component, public platform::WidgetPointerHandler {
 public:
  static constexpr const char* kTypeName = "TextHyperlinks";

  // The text on the same object, taken when the component is created.
  platform::Handle<platform::TextWidget> Text;

  void OnCreate() override;
  void OnPointerClick(const platform::WidgetPointerEvent& event) override;
};

}  // namespace Velonti::Mosaro::UI
