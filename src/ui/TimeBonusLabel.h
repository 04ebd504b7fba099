#pragma once
// The label that shows added time next to the clock ("+:15", "+01:00") with a title by the
// reason. It deactivates itself at its first frame; the timer's animation shows it.
#include <string>

#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "platform/scene/Component.h"

namespace Velonti::Mosaro::UI {

class TimeBonusLabel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TimeBonusLabel";

  platform::Handle<platform::TextWidget> _valueText;  // child "ValueText"
  platform::Handle<platform::TextWidget> _titleText;  // child "Title"
  platform::Handle<platform::RectTransform> _rectTransform;

  // Bonus seconds as "+mm:ss" above 59 s, else "+:ss" (seconds truncated; none below 0).
  static std::string FormatBonus(float timeBonus);
  // The title for a reason of added time (empty for an unknown reason).
  static std::string TitleFor(const std::string& bonusReason);

  void Show(float timeBonus, const std::string& bonusReason);

  void OnCreate() override;
  void OnStart() override;

 private:
  bool shown_ = false;
};

}  // namespace Velonti::Mosaro::UI
