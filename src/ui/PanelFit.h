#pragma once
// Keeps a dialog's panel inside the part of the canvas that the screen leaves to it: below the
// top bar (TopInset), above BottomInset and SideInset from the sides. The panel is centred in
// that band and made smaller (never larger) when it is taller or wider than the band. It keeps
// doing so when the window changes shape or the panel its size. While a banner pushes the game
// screen down (the game view's top inset), the band starts that much lower, as the top bar does.
// Without a game screen (the menus) there is no top bar to keep clear: the band starts
// BottomInset from the top.
//
//   {"type": "PanelFit", "TopInset": 184, "BottomInset": 24, "SideInset": 24}
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace Velonti::Mosaro::UI {

class PanelFit : public platform::Component {
 public:
  static constexpr const char* kTypeName = "PanelFit";

  float TopInset = 184.0f;
  float BottomInset = 24.0f;
  float SideInset = 24.0f;

  // The scale of a panel of this size on a canvas of that size.
  static float FittedScale(const glm::vec2& panel, const glm::vec2& canvas, float top, float bottom, float side);

  void OnCreate() override;
  // Again at the first frame, before the panel's show animation takes its scale: what was added
  // to the panel after it was made (a dialog's extra rows) counts.
  void OnStart() override;
  void OnUpdate() override;
  // A show animation scales the panel about the scale it found when it began, and puts that back
  // at its end: once the scale holds still at another value than the fitted one, the fitted one
  // is set again.
  void OnLateUpdate() override;

 private:
  float fittedScale_ = 1.0f;
  float lastSeenScale_ = -1.0f;
  glm::vec2 fittedFor_{0.0f};
  glm::vec2 fittedSize_{0.0f};
  float fittedTop_ = 0.0f;
  void Fit();
  // Where the band starts: below the game screen's top bar, or near the top without one.
  float BandTop() const;
};

void RegisterPanelFit();

}  // namespace Velonti::Mosaro::UI
