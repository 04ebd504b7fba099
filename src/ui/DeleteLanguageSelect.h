#pragma once
// A language picker on an object with a drop-down list: at its first frame the list shows the
// localization service's languages by their display names, with the current one chosen;
// choosing another makes it the current language, kept for the next starts.
#include <vector>

#include "platform/scene/Component.h"
#include "services/Localization/Language.h"

class DeleteLanguageSelect : public platform::Component {
 public:
  static constexpr const char* kTypeName = "DeleteLanguageSelect";

  // The languages in list order (copied at the first frame).
  std::vector<Localization::Language> languages;

  void OnStart() override;
  // Language number `value` becomes the current language and is kept for the next starts (out
  // of range: logged, nothing).
  void SetLanguage(int value);
};
