/*
 * Keeps the section's translation files as a list of entries that are loaded on demand. Reading
 * stores only paths; the first request for the files loads them and keeps handles, and the
 * language filter works on that result. Files added by code enter the list already resolved, so no
 * path is loaded for them.
 */
#include "services/Localization/LocalizationSectionFile.h"

#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "platform/content/Resources.h"
#include "services/Localization/LocalizationFileSystem.h"

namespace Localization {

void LocalizationSectionFile::Read(const nlohmann::json& data) {
  platform::fields::Read(data, "SectionName", SectionName);
  std::vector<std::string> paths;
  // On false the entries already held, including files added by code, stay as they were.
  if (!ReadPathList(data, "LocalizationFiles", paths)) return;
  files_.clear();
  for (auto& path : paths) files_.push_back({std::move(path), {}, false});
}

void LocalizationSectionFile::AddLocalizationFile(LocalizationFile& file) { files_.push_back({{}, &file, true}); }

std::vector<LocalizationFile*> LocalizationSectionFile::LocalizationFiles() const {
  std::vector<LocalizationFile*> files;
  for (Entry& entry : files_) {
    if (!entry.resolved) {
      // Marked before loading, so a path that fails is tried once and not at every call.
      entry.resolved = true;
      auto& content = platform::Resources::Current();
      RegisterLocalizationAssetTypes(content);
      platform::ConfigAsset* asset = content.LoadAsset(entry.path);
      entry.file = dynamic_cast<LocalizationFile*>(asset);
      if (asset && !entry.file) platform::log::Error("Resource '{}' is not a localization file", entry.path);
    }
    // A file that has gone since leaves an empty handle and is skipped, not loaded again.
    if (LocalizationFile* file = entry.file.Get()) files.push_back(file);
  }
  return files;
}

std::vector<LocalizationFile*> LocalizationSectionFile::GetLocalizationFilesByLanguage(const Language& language) const {
  std::vector<LocalizationFile*> files = LocalizationFiles();
  std::erase_if(files, [&](const LocalizationFile* file) { return !(file->FileLanguge == language); });
  return files;
}

}  // namespace Localization
