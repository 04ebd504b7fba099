#pragma once
// The speed-chain meter of the sprint-match challenge: a bar that fills toward the goal chain
// with a glowing thumb at its end and the chain's number. Shown only for that challenge; every
// other mode hides it.
#include <memory>

#include "modes/BasicGameMode.h"
#include "modes/ScoreController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class SpeedBonusMeterComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "SpeedBonusMeterComponent";

  platform::Handle<platform::RectTransform> TopBackground;     // child "TopMask/TopBackground"
  platform::Handle<platform::RectTransform> TopMaskTransform;  // child "TopMask"
  platform::Handle<platform::RectTransform> ThumbTransform;    // child "ThumbHolder/Thumb"
  platform::Handle<platform::TextWidget> NumberText;           // first text under "NumberHolder"
  platform::Handle<platform::ParticleSystem> _thumbParticles;  // first under the thumb
  int _goalBonus = 0;
  float _targetProgress = 0.0f;
  float _currentProgress = 0.0f;

  // The sprint-match challenge is the one mode with a speed-chain goal; no mode of the game
  // is one yet, so this hides the meter.
  void Init(BasicGameMode& mode);
  // What Init does for the sprint-match challenge: shows the meter at (0, goal) and follows the
  // score controller's chain and its loss.
  void Connect(ScoreController& scoreController, int goalBonus);
  void SetProgress(int current, int total);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Disconnect();

  platform::Handle<ScoreController> connected_;
  platform::EventToken bonusToken_;
  platform::EventToken lossToken_;
  // Lives while this widget lives: a raise after it is gone does nothing.
};

}  // namespace Velonti::Mosaro::UI
