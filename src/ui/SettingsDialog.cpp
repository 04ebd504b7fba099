/*
 * Lets the player change sound, drag, free-tile, analytics and quality settings, each applied the
 * moment its control changes. OnCreate wires most controls and records the stored preferences;
 * OnStart records the volumes and the quality level, then sets started_. Those initial values are
 * what OnCloseClick writes back, while OnSaveClick simply leaves the live state alone. Both end in
 * Dismiss, where closing_ makes the first close final.
 */
#include "ui/SettingsDialog.h"

#include "services/Analytics/AnalyticsController.h"

#include "board/TilesGroup.h"
#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "services/Audio/SoundManager.h"
#include "services/Consent/ConsentLinks.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "ui/DialogChildren.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

using Audio::SoundManager;

SettingsDialog* SettingsDialog::Create() {
  return CreateFromTemplate<SettingsDialog>(UIManager::Instance().ReferencesHolder().SettingsDialogView,
                                            "SettingsDialogView");
}

SettingsDialog* SettingsDialog::CreateForMenu() {
  SettingsDialog* dialog = Create();
  if (!dialog) return nullptr;
  const platform::ObjectTemplate* extras = UIManager::Instance().ReferencesHolder().SettingsMenuExtras.Get();
  if (!extras) {
    platform::log::Error("UIReferencesHolder has no usable SettingsMenuExtras: the menu's settings show the game's only");
    return dialog;
  }
  dialog->AddMenuExtras(*extras);
  return dialog;
}

void SettingsDialog::AddMenuExtras(const platform::ObjectTemplate& extras) {
  // The extras become a child of the dialog's own object, so later lookups can reach them by path
  // from the dialog.
  platform::SceneObject& added = extras.Instantiate(&Object());
  // The rows above keep their places from the top and the buttons theirs from the bottom: the
  // dialog grows by the height of what comes between them.
  const float height = platform::RectTransform::Of(added).Size().y;
  // Only the height changes: a 500 by 600 dialog with extras 200 high becomes 500 by 800.
  if (platform::RectTransform* rect = Transform.Get()) SetSize(rect->Size() + glm::vec2(0.0f, height));
  if (platform::SceneObject* links = added.FindChild("LinksRow/Links")) {
    if (auto* text = links->GetComponent<platform::TextWidget>()) text->SetText(LinksText());
  }
  // Link texts and preset names are built as plain strings in the language of the moment, so a
  // language change has to build them again.
  if (auto* localization = ::Localization::LocalizationManager::Instance()) {
    localization->SubscribeLanguageChanged(*this, [this](const ::Localization::Language&) {
      // The links are looked up afresh on each change, so a missing row is just skipped. This path
      // starts at the dialog and therefore names MenuSettings first, unlike the lookup above,
      // which starts at the added object.
      if (platform::SceneObject* links = Object().FindChild("MenuSettings/LinksRow/Links")) {
        if (auto* text = links->GetComponent<platform::TextWidget>()) text->SetText(LinksText());
      }
      // Before OnStart the list is still empty and OnStart will fill it in the then current
      // language.
      if (started_) FillQualityList();
    });
  }
}

std::string SettingsDialog::LinksText() {
  const ConsentLinks& links = ConsentLinks::Instance();
  // Each address sits in a link tag around its coloured, underlined label, and four spaces keep
  // the two links apart on one line.
  return "<link=\"" + links.VisitorAgreementURL() + "\"><color=#0094bf><u>" + ::Localization::Localized("Settings.Terms") +
         "</u></color></link>    <link=\"" + links.PrivacyPolicyURL() + "\"><color=#0094bf><u>" +
         ::Localization::Localized("Settings.Privacy") + "</u></color></link>";
}

bool SettingsDialog::IsDragGestureEnabled() {
  // An absent key reads as 1, so the gesture starts out allowed; any stored value other than 1
  // counts as off.
  return platform::Engine::Current().Prefs().GetInt(kDragGestureKey, 1) == 1;
}

void SettingsDialog::StoreDragEnable(bool enabled) {
  auto& prefs = platform::Engine::Current().Prefs();
  prefs.SetInt(kDragGestureKey, enabled ? 1 : 0);
  prefs.Save();
}

void SettingsDialog::OnCreate() {
  BaseModalView::OnCreate();
  const platform::SceneObject& dialog = Object();
  if (auto* cancel = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/CancelButton", "button")) {
    cancel->onClick.Subscribe([this] { OnCloseClick(); });
  }
  if (auto* save = FindDialogPart<platform::Button>(dialog, "ButtonsHolder/SaveButton", "button")) {
    save->onClick.Subscribe([this] { OnSaveClick(); });
  }
  MusicSlider = FindDialogPart<platform::Slider>(dialog, "MusicSettings", "slider", true);
  SoundsSlider = FindDialogPart<platform::Slider>(dialog, "SoundsSettings", "slider", true);
  if (platform::Slider* music = MusicSlider.Get()) {
    // The sound manager is looked up on every change, so moving the slider while there is none
    // does nothing.
    music->onValueChanged.Subscribe([](float value) {
      if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicVolume(value);
    });
  }
  if (platform::Slider* sounds = SoundsSlider.Get()) {
    sounds->onValueChanged.Subscribe([](float value) {
      if (SoundManager* sound = SoundManager::Instance()) sound->SetSfxVolume(value);
    });
  }

  // Recorded before the toggle can store anything, because OnCloseClick compares against this
  // value.
  initialDragEnable = IsDragGestureEnabled();
  if (platform::Toggle* drag = DragEnableToggle.Get()) {
    // The state is set before the handler is subscribed, so showing the stored value does not
    // write it back.
    drag->SetIsOn(initialDragEnable, false);
    drag->onValueChanged.Subscribe([](bool on) { StoreDragEnable(on); });
  } else {
    platform::log::Error("Dialog '{}' has no drag toggle", dialog.Name());
  }

  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  // The optional stays empty when the key was never set. Cancel can then remove the key again
  // instead of storing a default; the toggle shows an empty value as on.
  if (prefs.HasKey(BasicGameMode::kShowFreeTilesPreference)) initialFreeTiles = prefs.GetInt(BasicGameMode::kShowFreeTilesPreference);
  if (platform::Toggle* freeTiles = FreeTilesToggle.Get()) {
    freeTiles->SetIsOn(initialFreeTiles.value_or(1) != 0, false);
    freeTiles->onValueChanged.Subscribe([](bool on) { StoreFreeTiles(on ? 1 : 0); });
  }

  // The preference is kept as "switched off" while the toggle means "on", so the value is negated
  // here and again in the handler.
  initialAnalyticsEnable = !Analytics::AnalyticsController::CollectorSwitchedOff(prefs);
  if (platform::Toggle* analytics = AnalyticsToggle.Get()) {
    analytics->SetIsOn(initialAnalyticsEnable, false);
    analytics->onValueChanged.Subscribe(
        [&prefs](bool on) { Analytics::AnalyticsController::SetCollectorSwitchedOff(prefs, !on); });
  }

  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  if (platform::SceneObject* recommended = RecomendedButton.Get()) {
    if (device.IsAndroid() || device.IsIOS()) recommended->SetActive(false);
    if (auto* button = recommended->GetComponent<platform::Button>()) {
      button->onClick.Subscribe([this] { SetRecomendedQuality(); });
    }
  }
}

void SettingsDialog::OnStart() {
  BaseModalView::OnStart();
  // Without a sound manager both initial values keep their default of 1 and the sliders show that.
  if (SoundManager* sound = SoundManager::Instance()) {
    initialMusicValue = sound->GetMusicVolume();
    initialSoundsValue = sound->GetSfxVolume();
  }
  if (platform::Slider* music = MusicSlider.Get()) music->SetValue(initialMusicValue, false);
  if (platform::Slider* sounds = SoundsSlider.Get()) sounds->SetValue(initialSoundsValue, false);

  initialQualityValue = QualityConfigurationManager::Instance().GetQualityLevel();
  if (platform::Dropdown* list = QualityDropDown.Get()) {
    // The list is filled before its handler is subscribed. A row's index is passed on as the
    // quality level, so the rows must stay in level order.
    FillQualityList();
    list->onValueChanged.Subscribe([](int level) { QualityConfigurationManager::Instance().SetQualityLevel(level); });
  } else {
    platform::log::Error("Dialog '{}' has no quality list", Object().Name());
  }
  // From here on the remembered values are complete, and OnCloseClick may restore them.
  started_ = true;

  if (GameController* game = GameController::Instance.Get()) game->PauseGame(true);
  TakeBackKey([this] { OnCloseClick(); });
}

// The presets by their names in the current language, the current one chosen.
void SettingsDialog::FillQualityList() {
  platform::Dropdown* list = QualityDropDown.Get();
  if (!list) return;
  QualityConfigurationManager& quality = QualityConfigurationManager::Instance();
  list->options.clear();
  for (std::string& name : quality.GetAllQualitySettings()) list->options.push_back({std::move(name), {}});
  list->SetValue(quality.GetQualityLevel(), false);
  list->RefreshShownValue();
}

void SettingsDialog::Dismiss(float delay) {
  // A second call, for instance while a delayed dismiss is still running, must not resume the game
  // again.
  if (closing_) return;
  closing_ = true;
  BaseModalView::Dismiss(delay);
  GameController* game = GameController::Instance.Get();
  // The dialog can be closed while the game itself is being torn down; a controller or object in
  // destruction is not resumed.
  if (game && !game->IsBeingDestroyed() && !game->Object().IsBeingDestroyed()) game->ResumeGame(true);
}

void SettingsDialog::OnCloseClick() {
  // After Save has dismissed the dialog, a late close request must not roll the kept values back.
  if (closing_) return;
  // Before its first frame the dialog has shown nothing and remembered nothing: nothing to undo.
  if (started_) {
    if (SoundManager* sound = SoundManager::Instance()) {
      sound->SetSfxVolume(initialSoundsValue);
      sound->SetMusicVolume(initialMusicValue);
    }
    if (IsDragGestureEnabled() != initialDragEnable) StoreDragEnable(initialDragEnable);
    // An empty initial value deletes the key, which returns the preference to "never set".
    if (FreeTilesToggle) StoreFreeTiles(initialFreeTiles);
    platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
    // The two flags have opposite senses, so equal means changed. If analytics began enabled
    // (true) and is now switched off (true), they match and the collector is switched on again.
    if (Analytics::AnalyticsController::CollectorSwitchedOff(prefs) == initialAnalyticsEnable) {
      Analytics::AnalyticsController::SetCollectorSwitchedOff(prefs, !initialAnalyticsEnable);
    }
    QualityConfigurationManager& quality = QualityConfigurationManager::Instance();
    if (quality.GetQualityLevel() != initialQualityValue) quality.SetQualityLevel(initialQualityValue);
  }
  Dismiss(0.0f);
}

// Nothing is left to write, since every handler has already applied its change; Dismiss sets
// closing_, which blocks a later undo.
void SettingsDialog::OnSaveClick() { Dismiss(0.0f); }

void SettingsDialog::StoreFreeTiles(std::optional<int> value) {
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  if (value) {
    prefs.SetInt(BasicGameMode::kShowFreeTilesPreference, *value);
  } else {
    prefs.DeleteKey(BasicGameMode::kShowFreeTilesPreference);
  }
  prefs.Save();
  GameController* game = GameController::Instance.Get();
  BasicGameMode* mode = game ? game->GameMode.get() : nullptr;
  // The mode decides whether the cue shows on the current level, so it is asked only after the
  // preference is stored. With no game, mode or board, just the preference changes.
  if (TilesGroup* board = mode ? mode->Board() : nullptr) board->SetShowFreeTiles(mode->FreeTilesCueWanted(mode->CurrentLevel));
}

void SettingsDialog::SetRecomendedQuality() {
  QualityConfigurationManager& quality = QualityConfigurationManager::Instance();
  quality.SetRecomendetQuality();
  if (platform::Dropdown* list = QualityDropDown.Get()) {
    // The level is read back from the service because the choice was made there.
    // initialQualityValue is left untouched, so cancelling also undoes the recommendation.
    list->SetValue(quality.GetQualityLevel(), false);
    list->RefreshShownValue();
  }
}

}  // namespace Velonti::Mosaro::UI
