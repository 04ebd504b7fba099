#pragma once
// A companion of a text widget on the same object (one is added when the object has none): it
// writes the string of its key in the current language into that widget, formatted with its
// parameters, and follows language changes. The widget's text at creation is the base text,
// shown when the key has no string.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"
#include "services/Localization/LocalizedDisplay.h"

namespace Localization {

class ComponentTextLocalizedUI : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ComponentTextLocalizedUI";

  // Set before writing the key (writing it shows the text with them).
  std::vector<std::string> FormatParameters;

  const std::string& LocalizationKey() const { return key_; }
  // Stores the key and, once the component was created, shows its text at once.
  void LocalizationKey(std::string key);
  const std::string& BaseText() const { return baseText_; }
  // The text widget written to (none before creation).
  platform::TextWidget* Target() const { return text_.Get(); }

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
  platform::Handle<platform::TextWidget> text_;
  LanguageListener listener_;
};

}  // namespace Localization
