#pragma once
// The register of every translation: the languages the game offers, the fallback language and
// the sections with their files. One asset, "Localization/LocalizationFileSystem", loaded on
// first use; without it the game runs on an empty register (every text looks up empty).
//
//   {"type": "LocalizationFileSystem", "SectionNames": ["Any"],
//    "Languages": [{"Key": "en", "Name": "English"}, {"Key": "ru", "Name": "Русский"}],
//    "DefaultLanguage": {"Key": "en", "Name": "English"},
//    "SectionFiles": ["Localization/Sections/Any"]}
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ConfigAsset.h"
#include "platform/content/Resources.h"
#include "platform/scene/Handle.h"
#include "services/Localization/Language.h"
#include "services/Localization/LocalizationFile.h"
#include "services/Localization/LocalizationSectionFile.h"

namespace Localization {

// Makes the translation asset types known to the content service.
void RegisterLocalizationAssetTypes(platform::Resources& content);

class LocalizationFileSystem : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "LocalizationFileSystem";
  static constexpr const char* kResourcePath = "Localization/LocalizationFileSystem";

  std::vector<std::string> SectionNames{"Any"};
  std::vector<Language> Languages{Language("ru")};
  Language DefaultLanguage;

  // The register of the current content, loaded on first use.
  static LocalizationFileSystem& Instance();

  void Read(const nlohmann::json& data) override;

  // The sections that could be loaded, in list order.
  std::vector<LocalizationSectionFile*> SectionFiles() const;
  void AddSectionFile(LocalizationSectionFile& section);

  // The files of the language from every section named so or "Any", in the order of the
  // sections and, within one, of its files.
  std::vector<LocalizationFile*> GetLocalizationFiles(const Language& language, std::string_view section) const;

 private:
  struct Entry {
    std::string path;
    platform::Handle<LocalizationSectionFile> section;
    bool resolved = false;
  };
  mutable std::vector<Entry> sections_;
};

}  // namespace Localization
