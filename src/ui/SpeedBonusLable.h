#pragma once
// The floating "3X" label of a speed bonus, placed over the matched tile. Each bonus shows it
// (again) for two seconds; its animation (Animations/HudSpeedBonusLabel) plays "Show" and "Hide"
// with the state "label_show".
#include <glm/vec3.hpp>

#include "platform/anim/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

class SpeedBonusLable : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SpeedBonusLable";
  static constexpr float kShowTime = 2.0f;

  platform::Handle<platform::TextWidget> _valueText;  // child "ValueText"
  platform::Handle<platform::TextWidget> _titleText;  // child "Title"
  platform::Handle<platform::RectTransform> _rectTransform;
  platform::Handle<platform::AnimationController> _animator;

  void Show(int speedBonus, const glm::vec3& worldPosition);

  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Routine HideLater();
  bool shown_ = false;
};

}  // namespace Velonti::Mosaro::UI
