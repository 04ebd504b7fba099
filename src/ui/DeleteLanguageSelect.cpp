/*
 * Fills the drop-down list on its object from the localization service and hands the player's
 * choices back to that service. The list's options and `languages` are built from one copy in the
 * same order, so the number the list reports is directly an index into `languages`.
 */
#include "ui/DeleteLanguageSelect.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/widgets/Dropdown.h"
#include "services/Localization/LocalizationManager.h"

void DeleteLanguageSelect::OnStart() {
  auto* localization = Localization::LocalizationManager::Instance();
  auto* list = Object().GetComponent<platform::Dropdown>();
  if (!localization || !list) {
    platform::log::Error("Language picker '{}' needs a drop-down list and the localization service", Object().Name());
    return;
  }
  languages = localization->Languages;
  list->options.clear();
  for (const Localization::Language& language : languages) list->options.push_back({language.Name, {}});
  const Localization::Language& current = localization->CurrentLanguage();
  // Key and name must both match; when no entry does, the list's value is left alone.
  const auto found = std::find_if(languages.begin(), languages.end(), [&](const Localization::Language& language) {
    return language.Key == current.Key && language.Name == current.Name;
  });
  if (found != languages.end()) list->SetValue(static_cast<int>(found - languages.begin()), false);
  list->RefreshShownValue();
  // Subscribed only after the value is set, so showing the current language does not itself call
  // SetLanguage.
  list->onValueChanged.Subscribe([this](int value) { SetLanguage(value); });
}

void DeleteLanguageSelect::SetLanguage(int value) {
  if (value < 0 || value >= static_cast<int>(languages.size())) {
    platform::log::Error("Language picker '{}': there is no language number {}", Object().Name(), value);
    return;
  }
  if (auto* localization = Localization::LocalizationManager::Instance()) localization->ChooseAndKeepLanguage(languages[value]);
}
