#pragma once
// The pause, settings and offer dialogs and the small controls around play as layout component
// types:
//   {"type": "PauseDialog", "InFront": true}
//   {"type": "SettingsDialog", "QualityDropDown": "path", "RecomendedButton": "path",
//    "DragEnableToggle": "path"}
//   {"type": "TimeInBottleDialogView"}, {"type": "RewardForAdDialogView"}
//   {"type": "SoundPanelComponent", "MusicSlider": "path", "SfxSlider": "path"}
//   {"type": "DeleteLanguageSelect"}   (on an object with a Dropdown, listed after it)
//   {"type": "SocialButtonAchievemnts"}
//   {"type": "TextHyperlinks"}         (on an object with a Text, listed after it)
// Paths are child paths from the component's object.
namespace Velonti::Mosaro::UI {

void RegisterDialogComponents();

}  // namespace Velonti::Mosaro::UI
