#pragma once
// The layout component types of the board widgets and the tutorial overlay:
//   {"type": "RotationArrowComponent", "Force": [-1, 0]}
//   {"type": "SelectionPreviewComponent"}   (children "HolderTop" and "HolderBottom")
//   {"type": "TutorialComponent"}           (a caption text and a skip button among the children)
namespace Velonti::Mosaro::UI {

void RegisterBoardWidgetComponents();

}  // namespace Velonti::Mosaro::UI
