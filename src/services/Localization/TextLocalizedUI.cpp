/*
 * Shows the text of a key and follows language changes while the widget is enabled. Creation saves
 * the base text, start finds the manager and begins listening, and disabling only drops the
 * subscription, so enabling can resume with the same manager. These paths meet in one refresh,
 * which skips a language already shown unless it is forced.
 */
#include "services/Localization/TextLocalizedUI.h"

namespace Localization {

void TextLocalizedUI::LocalizationKey(std::string key) {
  key_ = std::move(key);
  if (!created_) return;  // the layout sets the key before the base text is taken
  LocalizationManager* manager = listener_.Manager();
  if (!manager) manager = LocalizationManager::Instance();
  // Forced, because a new key needs a new text even though the language is the same.
  if (manager) Refresh(*manager, true);
}

void TextLocalizedUI::OnCreate() {
  TextWidget::OnCreate();
  baseText_ = Text();
  created_ = true;
}

void TextLocalizedUI::OnStart() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) return;
  Listen(*manager);
}

void TextLocalizedUI::OnEnable() {
  // Before the first frame the manager is not known yet: OnStart listens then.
  if (LocalizationManager* manager = listener_.Manager()) Listen(*manager);
}

void TextLocalizedUI::OnDisable() { listener_.StopListening(); }

void TextLocalizedUI::Listen(LocalizationManager& manager) {
  listener_.Listen(manager, [this](const Language&) {
    if (LocalizationManager* current = listener_.Manager()) Refresh(*current, false);
  });
  // Catches up with a language change missed while the widget was not listening.
  Refresh(manager, false);
}

void TextLocalizedUI::Refresh(const LocalizationManager& manager, bool always) {
  const Language& language = manager.CurrentLanguage();
  if (!always && listener_.IsShown(language)) return;
  SetText(LocalizedText(manager, key_, FormatParameters, baseText_, Object()));
  listener_.MarkShown(language);
}

}  // namespace Localization
