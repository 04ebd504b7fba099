/*
 * Provides the translation register and finds the files that serve a language and section.
 * Instance keeps a handle to the loaded asset, or to an empty one adopted in its place, so callers
 * get an object either way. Reading the register stores only the paths of its sections;
 * SectionFiles loads each on first demand and remembers the outcome, and GetLocalizationFiles
 * filters what it returns.
 */
#include "services/Localization/LocalizationFileSystem.h"

#include <memory>

#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"

namespace Localization {

void RegisterLocalizationAssetTypes(platform::Resources& content) {
  // Each type is looked up first, so this can be called again before every load.
  if (!content.HasAssetType(LocalizationStringFile::kTypeName)) content.RegisterAssetType<LocalizationStringFile>();
  if (!content.HasAssetType(LocalizationSpriteFile::kTypeName)) content.RegisterAssetType<LocalizationSpriteFile>();
  if (!content.HasAssetType(LocalizationSectionFile::kTypeName)) content.RegisterAssetType<LocalizationSectionFile>();
  if (!content.HasAssetType(LocalizationFileSystem::kTypeName)) content.RegisterAssetType<LocalizationFileSystem>();
}

namespace {
// The register lives with the content service that loaded it: a new engine loads its own.
platform::Handle<LocalizationFileSystem>& Stored() {
  static platform::Handle<LocalizationFileSystem> instance;
  return instance;
}
}  // namespace

LocalizationFileSystem& LocalizationFileSystem::Instance() {
  auto& instance = Stored();
  // The handle is empty on first use and again once its register is gone; either way the content
  // service current at that moment supplies the next one.
  if (!instance) {
    auto& content = platform::Resources::Current();
    RegisterLocalizationAssetTypes(content);
    if (LocalizationFileSystem* loaded = content.Load<LocalizationFileSystem>(kResourcePath)) {
      instance = loaded;
    } else {
      platform::log::Warning("No localization file system at '{}': texts will be empty", kResourcePath);
      // The content service takes ownership and the handle only refers to the register, so the
      // warning is not repeated while that register lives.
      instance = static_cast<LocalizationFileSystem*>(
          &content.Adopt(std::string(kResourcePath), std::make_unique<LocalizationFileSystem>()));
    }
  }
  return *instance;
}

void LocalizationFileSystem::Read(const nlohmann::json& data) {
  platform::fields::Read(data, "SectionNames", SectionNames);
  if (const auto languages = data.find("Languages"); languages != data.end() && !languages->is_null()) {
    if (!languages->is_array()) {
      platform::log::Warning("Field 'Languages' should hold a list ({}); keeping its default", languages->type_name());
    } else {
      // Cleared only for a real list: a wrong kind keeps the languages held so far, an empty list
      // leaves none.
      Languages.clear();
      for (const auto& item : *languages) {
        Language language;
        if (ReadLanguage(item, language)) {
          Languages.push_back(std::move(language));
        } else {
          platform::log::Warning("Field 'Languages' holds an entry that is not a language ({}); left out",
                                 item.type_name());
        }
      }
    }
  }
  ReadLanguageField(data, "DefaultLanguage", DefaultLanguage);
  std::vector<std::string> paths;
  if (ReadPathList(data, "SectionFiles", paths)) {
    // A list that was read replaces every section, including those from AddSectionFile.
    sections_.clear();
    for (auto& path : paths) sections_.push_back({std::move(path), {}, false});
  }
}

std::vector<LocalizationSectionFile*> LocalizationFileSystem::SectionFiles() const {
  std::vector<LocalizationSectionFile*> sections;
  for (Entry& entry : sections_) {
    if (!entry.resolved) {
      // Set before loading, so a section that fails to load is not tried again on each call.
      entry.resolved = true;
      auto& content = platform::Resources::Current();
      RegisterLocalizationAssetTypes(content);
      entry.section = content.Load<LocalizationSectionFile>(entry.path);
    }
    if (LocalizationSectionFile* section = entry.section.Get()) sections.push_back(section);
  }
  return sections;
}

void LocalizationFileSystem::AddSectionFile(LocalizationSectionFile& section) {
  // Already resolved and without a path, so SectionFiles uses the handle as given and loads
  // nothing.
  sections_.push_back({{}, &section, true});
}

std::vector<LocalizationFile*> LocalizationFileSystem::GetLocalizationFiles(const Language& language,
                                                                           std::string_view section) const {
  std::vector<LocalizationFile*> files;
  for (const LocalizationSectionFile* sectionFile : SectionFiles()) {
    // With sections "Any", "Menu" and "Shop", asking for "Menu" takes the files of the first two.
    // Their order matters, since later files override earlier ones when loaded into a dictionary.
    if (sectionFile->SectionName != section && sectionFile->SectionName != "Any") continue;
    for (LocalizationFile* file : sectionFile->GetLocalizationFilesByLanguage(language)) files.push_back(file);
  }
  return files;
}

}  // namespace Localization
