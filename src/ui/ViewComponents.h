#pragma once
// The view framework's components as layout component types, so that dialog and screen layouts
// can name them:
//   {"type": "SimpleQuestionDialog", "IgnoreEsc": false, "InFront": true}
//   {"type": "NotificationDialog", "InFront": true}
//   {"type": "BaseModalView", "InFront": true}, {"type": "BaseView"}, {"type": "UIComponent"}
//   {"type": "DialogHeader", "Highlighted": sprite, "Pressed": sprite, "Normal": sprite}
//   {"type": "BaseInfoLable", "TextComponent": "Path/To/Text"}
// A DialogHeader needs an Image on its object: list the Image first.
namespace Velonti::Mosaro::UI {

void RegisterViewComponents();

}  // namespace Velonti::Mosaro::UI
