#pragma once
// One of the game screen's two on-screen rotation arrows. Pressing it sends one rotation
// request (its Force, normalised) to the game's input manager; it is hidden in the tutorial,
// which shows it itself when the rotation lesson begins.
//
//   leftArrow->Init(mode, true);    // placed at GetTargetAnchoredPosition(true)
//   leftArrow->SetHelpEnabled(true);
#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetEvents.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro {
class BasicGameMode;
}

namespace Velonti::Mosaro::UI {

class RotationArrowComponent : public UIComponent, public platform::WidgetPointerHandler {
 public:
  static constexpr const char* kTypeName = "RotationArrowComponent";
  // The arrows' height below the screen's centre line.
  static constexpr float kTargetY = -290.0f;
  // Their distance from the centre line, as a part of the reference width.
  static constexpr float kTargetXFraction = 0.25f;
  // In a window narrower than that, the arrows' centres stay this far inside its sides.
  static constexpr float kEdgeClearance = 116.0f;

  // The direction of the rotation request (set in the layout; normalised when sent).
  glm::vec2 Force{1.0f, 0.0f};
  // Between pointer down and pointer up.
  bool Pressed = false;

  // Takes the child "HelpImage" (optional).
  void OnCreate() override;
  // Hidden in the tutorial (which shows the arrows itself), shown in every other mode, and
  // placed at GetTargetAnchoredPosition(left).
  void Init(BasicGameMode* gameMode, bool left);
  // (-0.25 x reference width, -290) for the left arrow, (+0.25 x reference width, -290) for
  // the right one; the reference width is the interface's reference resolution. In a narrow
  // window the arrows come no closer to its sides than kEdgeClearance.
  static glm::vec2 GetTargetAnchoredPosition(bool left);
  // Shows or hides the child "HelpImage", except on phones (Android, iOS), where it stays as
  // it is.
  void SetHelpEnabled(bool enabled);

  // Pressed, and one rotation request (AddRotation of the game's InputManager).
  void OnPointerDown(const platform::WidgetPointerEvent& event) override;
  void OnPointerUp(const platform::WidgetPointerEvent& event) override;

  platform::SceneObject* HelpImage() const { return helpImage_.Get(); }

 private:
  platform::ObjectHandle helpImage_;
};

}  // namespace Velonti::Mosaro::UI
