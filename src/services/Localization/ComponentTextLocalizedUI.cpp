/*
 * Captures the widget's text at creation, subscribes to the manager at start, and drops and renews
 * that subscription as the component is disabled and enabled. Language changes and new keys both
 * end in Refresh, which skips the work when the listener has already marked the current language
 * as shown.
 */
#include "services/Localization/ComponentTextLocalizedUI.h"

#include "platform/scene/SceneObject.h"

namespace Localization {

void ComponentTextLocalizedUI::LocalizationKey(std::string key) {
  key_ = std::move(key);
  if (!created_) return;  // the layout sets the key before the base text is taken
  LocalizationManager* manager = listener_.Manager();
  if (!manager) manager = LocalizationManager::Instance();
  // Forced, because the language has not changed and its shown mark would otherwise hold back the
  // new key's text.
  if (manager) Refresh(*manager, true);
}

void ComponentTextLocalizedUI::OnCreate() {
  platform::TextWidget* text = Object().GetComponent<platform::TextWidget>();
  if (!text) text = &Object().AddComponent<platform::TextWidget>();
  text_ = text;
  // Must be taken before the first Refresh overwrites it.
  baseText_ = text->Text();
  created_ = true;
}

void ComponentTextLocalizedUI::OnStart() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) return;
  Listen(*manager);
}

void ComponentTextLocalizedUI::OnEnable() {
  // Before the first frame the manager is not known yet: OnStart listens then.
  if (LocalizationManager* manager = listener_.Manager()) Listen(*manager);
}

void ComponentTextLocalizedUI::OnDisable() { listener_.StopListening(); }

void ComponentTextLocalizedUI::Listen(LocalizationManager& manager) {
  listener_.Listen(manager, [this](const Language&) {
    if (LocalizationManager* current = listener_.Manager()) Refresh(*current, false);
  });
  // Catches up with a language change missed while not listening.
  Refresh(manager, false);
}

void ComponentTextLocalizedUI::Refresh(const LocalizationManager& manager, bool always) {
  platform::TextWidget* text = text_.Get();
  if (!text) return;  // the widget was removed
  const Language& language = manager.CurrentLanguage();
  if (!always && listener_.IsShown(language)) return;
  text->SetText(LocalizedText(manager, key_, FormatParameters, baseText_, Object()));
  listener_.MarkShown(language);
}

}  // namespace Localization
