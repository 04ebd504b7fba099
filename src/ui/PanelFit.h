#pragma once
// Keeps a dialog's panel inside the part of the canvas that the screen leaves to it: below the
// top bar (TopInset), above BottomInset and SideInset from the sides. The panel is centred in
// that band and made smaller (never larger) when it is taller or wider than the band. It keeps
// doing so when the window changes shape or the panel its size.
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
  void OnUpdate() override;

 private:
  glm::vec2 fittedFor_{0.0f};
  glm::vec2 fittedSize_{0.0f};
  void Fit();
};

void RegisterPanelFit();

}  // namespace Velonti::Mosaro::UI
