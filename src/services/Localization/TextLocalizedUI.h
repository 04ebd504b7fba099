#pragma once
// A text widget that shows the string of its key in the current language, formatted with its
// parameters ({0}, {1} ...), and follows language changes. Its text at creation is its base
// text, shown when the key has no string.
#include <string>
#include <vector>

#include "platform/widgets/TextWidget.h"
#include "services/Localization/LocalizedDisplay.h"

namespace Localization {

class TextLocalizedUI : public platform::TextWidget {
 public:
  static constexpr const char* kTypeName = "TextLocalizedUI";

  // Set before writing the key (writing it shows the text with them).
  std::vector<std::string> FormatParameters;

  const std::string& LocalizationKey() const { return key_; }
  // Stores the key and, once the widget was created, shows its text at once.
  void LocalizationKey(std::string key);
  const std::string& BaseText() const { return baseText_; }

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen(LocalizationManager& manager);
  void Refresh(const LocalizationManager& manager, bool always);

  std::string key_;
  std::string baseText_;
  bool created_ = false;
  LanguageListener listener_;
};

}  // namespace Localization
