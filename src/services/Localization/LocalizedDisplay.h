#pragma once
// What the localized display components share: listening to the manager's language changes,
// remembering the language last shown, and the text a text component shows.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"
#include "services/Localization/Language.h"
#include "services/Localization/LocalizationManager.h"

namespace Localization {

class LanguageListener {
 public:
  LanguageListener() = default;
  ~LanguageListener() { StopListening(); }
  LanguageListener(const LanguageListener&) = delete;
  LanguageListener& operator=(const LanguageListener&) = delete;

  // The manager listened to (or last listened to and not forgotten); none once it is gone.
  LocalizationManager* Manager() const { return manager_.Get(); }
  // Listens to this manager's language changes (and stops listening to any other).
  void Listen(LocalizationManager& manager, std::function<void(const Language&)> onChanged);
  void StopListening();
  void Forget() {
    StopListening();
    manager_.Reset();
  }

  // A refresh is due for a language other than the one last shown.
  bool IsShown(const Language& language) const { return shown_.has_value() && *shown_ == language; }
  void MarkShown(const Language& language) { shown_ = language; }

 private:
  platform::Handle<LocalizationManager> manager_;
  platform::EventToken token_;
  std::optional<Language> shown_;
};

// The text shown for a key: the localized string formatted with the parameters, or the base
// text when the string is empty. A text that cannot be formatted fully is logged as a warning
// (naming the object and the key) and shown with its unformattable places as written.
std::string LocalizedText(const LocalizationManager& manager, const std::string& key,
                          const std::vector<std::string>& parameters, const std::string& baseText,
                          const platform::SceneObject& shownOn);

}  // namespace Localization
