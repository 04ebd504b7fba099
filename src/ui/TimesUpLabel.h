#pragma once
// "Time's up!" over the board; the game screen destroys it after three seconds.
#include "platform/scene/Component.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

class TimesUpLabel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TimesUpLabel";

  platform::Handle<platform::TextWidget> _titleText;  // on its own object

  void OnCreate() override;
  void OnStart() override;
};

}  // namespace Velonti::Mosaro::UI
