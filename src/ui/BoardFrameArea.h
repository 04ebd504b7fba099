#pragma once
// Tells the camera's board framing which part of the screen the game screen leaves free for the
// stack: below the lowest of its top-bar widgets, above its bottom widgets, between the inner
// edges of its side widgets (each named by a child path). A hidden widget keeps its room, so
// that the stack does not move each time one shows.
//
//   {"type": "BoardFrameArea", "Top": ["BackButton", "Score", "Timer", "PauseButton"],
//    "Left": ["LeftButton"], "Right": ["RightButton"], "Bottom": ["ReshuffleButton"]}
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/widgets/Rect.h"

namespace Velonti::Mosaro::UI {

class BoardFrameArea : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BoardFrameArea";

  std::vector<std::string> Top, Bottom, Left, Right;
  // Room kept between the widgets and the stack, as a part of the screen's height.
  float Margin = 0.02f;

  // The free area in viewport units (0..1) for a screen of the given size.
  platform::Rect FreeArea(const glm::vec2& screen) const;

  void OnLateUpdate() override;
};

void RegisterBoardFrameArea();

}  // namespace Velonti::Mosaro::UI
