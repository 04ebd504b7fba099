#pragma once
// What the tutorial overlay uses of the game screen. The game screen (GameView) implements it
// and hands itself to TutorialComponent::Init; tests hand a small screen of their own.
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro::UI {

class RotationArrowComponent;

class TutorialGameScreen {
 public:
  virtual ~TutorialGameScreen() = default;

  // The routine that starts the game: waits for the end of the frame, starts the game on the
  // controller and gives the back key to the overlay's OnSkipClick.
  virtual platform::Routine LateStartGame() = 0;
  // Whether speed-bonus labels are shown in this game (ShowSpeedBonusLabel).
  virtual void SetShowSpeedBonusLabel(bool show) = 0;
  virtual bool GetShowSpeedBonusLabel() const = 0;
  // The screen's rotation arrows (children "LeftButton" and "RightButton"); none when missing.
  virtual RotationArrowComponent* GetLeftArrow() const = 0;
  virtual RotationArrowComponent* GetRightArrow() const = 0;
};

}  // namespace Velonti::Mosaro::UI
