/*
 * Ties a component to the language changes of one manager at a time and builds the text it shows.
 * The text is looked up by key and then formatted with the parameters; an empty lookup ends early
 * with the base text, which is not formatted.
 */
#include "services/Localization/LocalizedDisplay.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/Localization/CompositeFormat.h"

namespace Localization {

void LanguageListener::Listen(LocalizationManager& manager, std::function<void(const Language&)> onChanged) {
  // Must run while manager_ still names the previous manager, as the old token belongs to that
  // one's event.
  StopListening();
  manager_ = &manager;
  token_ = manager.OnLanguageChanged.Subscribe(std::move(onChanged));
}

void LanguageListener::StopListening() {
  // A manager that is gone needs no unsubscribing. The handle itself is kept, so that listening
  // can resume later through Manager().
  if (LocalizationManager* manager = manager_.Get(); manager && token_) manager->OnLanguageChanged.Unsubscribe(token_);
  token_ = {};
}

namespace {
std::string LocalizedObjectPath(const platform::SceneObject& object) {
  std::string path = object.Name();
  // Parents are put in front while climbing: "Label" under "Panel" under "Root" gives
  // "Root/Panel/Label".
  for (const platform::SceneObject* at = object.Parent(); at; at = at->Parent()) path = at->Name() + "/" + path;
  return path;
}
}  // namespace

std::string LocalizedText(const LocalizationManager& manager, const std::string& key,
                          const std::vector<std::string>& parameters, const std::string& baseText,
                          const platform::SceneObject& shownOn) {
  const std::string value = manager.GetLocalizationValue(key);
  if (value.empty()) return baseText;
  CompositeFormatResult formatted = FormatComposite(value, parameters);
  if (!formatted.problem.empty()) {
    platform::log::Warning("Localized text on '{}' (key '{}'): {}; shown as written there", LocalizedObjectPath(shownOn), key,
                           formatted.problem);
  }
  return std::move(formatted.text);
}

}  // namespace Localization
