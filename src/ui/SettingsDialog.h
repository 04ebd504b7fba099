#pragma once
// The settings dialog, reached from the pause dialog: music and sound volumes (applied at once
// while dragging), the drag gesture that turns the stack, and the graphics quality. Save keeps
// what was applied; cancel, the back key and closing all dialogs put back the values the dialog
// opened with. Closing it returns straight to the game.
//
// The main menu opens the same dialog with more below it (CreateForMenu): the language picker,
// the games service's achievements and leaderboards buttons, and links to the terms of use and
// the privacy policy.
//
//   SettingsDialog::Create();
//   SettingsDialog::CreateForMenu();
#include <optional>
#include <string>

#include "platform/content/ObjectTemplate.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Selectable.h"
#include "ui/BaseModalView.h"

namespace Velonti::Mosaro::UI {

class SettingsDialog : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "SettingsDialog";
  // Preference: 1 (the default) allows the drag gesture, 0 does not.
  static constexpr const char* kDragGestureKey = "DragGestureEnable";

  // The first slider under "MusicSettings" / "SoundsSettings".
  platform::Handle<platform::Slider> MusicSlider;
  platform::Handle<platform::Slider> SoundsSlider;
  // Set in the layout (paths "QualityDropDown", "RecomendedButton", "DragEnableToggle").
  platform::Handle<platform::Dropdown> QualityDropDown;
  platform::ObjectHandle RecomendedButton;
  platform::Handle<platform::Toggle> DragEnableToggle;
  // Path "AnalyticsToggle" (optional): on while the events may go to the analytics collector.
  platform::Handle<platform::Toggle> AnalyticsToggle;
  // Path "FreeTilesToggle" (optional): "Show free tiles", on unless the player switched the cue
  // off; a change shows on the board in play at once.
  platform::Handle<platform::Toggle> FreeTilesToggle;

  float initialSoundsValue = 1.0f;
  float initialMusicValue = 1.0f;
  int initialQualityValue = 0;
  bool initialDragEnable = true;
  bool initialAnalyticsEnable = true;
  // The free-tile preference as the dialog found it (none: never set).
  std::optional<int> initialFreeTiles;

  // From UIReferencesHolder's SettingsDialogView under the root canvas; none (logged) when the
  // template is missing.
  static SettingsDialog* Create();
  // The dialog with UIReferencesHolder's SettingsMenuExtras just above its buttons (the dialog
  // grows by their height); without that template, the plain dialog.
  static SettingsDialog* CreateForMenu();
  // The terms and privacy links' text in the current language.
  static std::string LinksText();

  // Whether the drag gesture is allowed ("DragGestureEnable", 1 when absent).
  static bool IsDragGestureEnabled();

  // Listens to the buttons, the sliders and the toggle; hides the recommended button on phones.
  void OnCreate() override;
  // The blocking layer; the sliders and the quality list show the current values (remembered);
  // pauses the game by the player; takes the back key (OnCloseClick).
  void OnStart() override;
  // The modal dismiss (it gives the back key back), then ResumeGame(true).
  void Dismiss(float delay = 0.0f) override;
  // Closing all dialogs cancels.
  void CloseFromManager() override { OnCloseClick(); }

  // Cancel: puts back the volumes, the drag setting and the quality, then dismisses.
  void OnCloseClick();
  // Save: dismisses, keeping what was applied.
  void OnSaveClick();
  // Lets the quality service choose for the device and selects that level in the list.
  void SetRecomendedQuality();

 private:
  static void StoreDragEnable(bool enabled);
  void FillQualityList();
  void AddMenuExtras(const platform::ObjectTemplate& extras);
  // Stores the free-tile preference (none: removes it) and shows it on the board in play.
  static void StoreFreeTiles(std::optional<int> value);

  bool started_ = false;
  bool closing_ = false;
};

}  // namespace Velonti::Mosaro::UI
