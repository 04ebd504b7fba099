#pragma once
// A text label: the text widget it writes to may be named in the object's data; otherwise it
// takes the one on its own object at its first frame.
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

class BaseInfoLable : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BaseInfoLable";

  platform::Handle<platform::TextWidget> TextComponent;

  void OnStart() override;
};

}  // namespace Velonti::Mosaro::UI
