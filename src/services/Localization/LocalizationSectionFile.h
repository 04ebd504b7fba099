#pragma once
// A section of the translations: a name and the translation files (one per language) that
// belong to it.
//
//   {"type": "LocalizationSectionFile", "SectionName": "Any",
//    "LocalizationFiles": ["Localization/Any/en", "Localization/Any/ru"]}
//
// The files are resource paths, loaded the first time the section is asked for them; a file
// that is missing or malformed is logged by the content service and left out.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ConfigAsset.h"
#include "platform/scene/Handle.h"
#include "services/Localization/Language.h"
#include "services/Localization/LocalizationFile.h"

namespace Localization {

class LocalizationSectionFile : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "LocalizationSectionFile";

  std::string SectionName = "Any";

  void Read(const nlohmann::json& data) override;

  // The section's files of that language, in list order.
  std::vector<LocalizationFile*> GetLocalizationFilesByLanguage(const Language& language) const;
  void AddLocalizationFile(LocalizationFile& file);
  // Every file of the section that could be loaded, in list order.
  std::vector<LocalizationFile*> LocalizationFiles() const;

 private:
  struct Entry {
    std::string path;  // empty for files added by code
    platform::Handle<LocalizationFile> file;
    bool resolved = false;
  };
  mutable std::vector<Entry> files_;
};

}  // namespace Localization
