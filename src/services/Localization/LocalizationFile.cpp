/*
 * Turns JSON into languages, resource path lists and translation files, logging what does not fit
 * and going on with the rest. Both file kinds read their language through the base class and then
 * their pairs through ReadPairs; the text kind stores the values directly, the picture kind loads
 * a texture for each. The stored lists keep file order and duplicate keys, which are settled only
 * when a list is loaded into a dictionary.
 */
#include "services/Localization/LocalizationFile.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "platform/content/Resources.h"

namespace Localization {

bool ReadLanguage(const nlohmann::json& data, Language& language) {
  if (data.is_string()) {
    // A bare key replaces the whole language, so a name held before is emptied.
    language = Language(data.get<std::string>());
    return true;
  }
  if (!data.is_object()) return false;
  Language read;
  if (!platform::fields::Read(data, "Key", read.Key)) return false;
  // The result is ignored because the name is optional: {"Key": "ru"} is enough.
  platform::fields::Read(data, "Name", read.Name);
  language = std::move(read);
  return true;
}

bool ReadLanguageField(const nlohmann::json& data, std::string_view key, Language& language) {
  if (!data.is_object()) return false;
  const auto it = data.find(key);
  // An absent or null field is no mistake and passes without a warning; only a value of the wrong
  // kind is logged.
  if (it == data.end() || it->is_null()) return false;
  if (!ReadLanguage(*it, language)) {
    platform::log::Warning("Field '{}' should hold a language ({}); keeping its default", key, it->type_name());
    return false;
  }
  return true;
}

bool ReadPathList(const nlohmann::json& data, std::string_view key, std::vector<std::string>& paths) {
  if (!data.is_object()) return false;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return false;
  if (!it->is_array()) {
    platform::log::Warning("Field '{}' should hold a list of resource paths ({}); keeping its default", key,
                           it->type_name());
    return false;
  }
  // Cleared only once the value is known to be a list, so a wrong kind keeps the earlier paths. An
  // empty list does clear them and counts as read.
  paths.clear();
  for (const auto& item : *it) {
    if (item.is_string()) {
      paths.push_back(item.get<std::string>());
    } else {
      platform::log::Warning("Field '{}' holds an entry that is not a resource path ({}); left out", key,
                             item.type_name());
    }
  }
  return true;
}

namespace {

// The pairs of a "LocalizationDictionary" list whose key and value are both texts; anything else
// is logged and left out, so one bad entry costs only itself.
template <typename OnPair>
void ReadPairs(const nlohmann::json& data, std::string_view file, OnPair onPair) {
  if (!data.is_object()) return;
  const auto list = data.find("LocalizationDictionary");
  if (list == data.end() || list->is_null()) return;
  if (!list->is_array()) {
    platform::log::Warning("Localization file '{}': LocalizationDictionary is not a list ({})", file,
                           list->type_name());
    return;
  }
  size_t index = 0;
  for (const auto& item : *list) {
    const auto key = item.is_object() ? item.find("Key") : item.end();
    const auto value = item.is_object() ? item.find("Value") : item.end();
    // The object test comes first, so the iterators of any other item are never looked at.
    if (!item.is_object() || key == item.end() || !key->is_string() || value == item.end() || !value->is_string()) {
      platform::log::Warning("Localization file '{}': entry {} is not a pair of texts; left out", file, index);
    } else {
      onPair(key->get<std::string>(), value->get<std::string>());
    }
    // Rejected entries count too, so the logged number is the zero-based position in the list.
    ++index;
  }
}

}  // namespace

void LocalizationFile::Read(const nlohmann::json& data) { ReadLanguageField(data, "FileLanguge", FileLanguge); }

void LocalizationStringFile::Read(const nlohmann::json& data) {
  LocalizationFile::Read(data);
  // Emptied first, so reading again does not append to the old pairs and a file without a list
  // ends up with none.
  LocalizationDictionary.clear();
  ReadPairs(data, Name(), [this](std::string key, std::string value) {
    LocalizationDictionary.push_back({std::move(key), std::move(value)});
  });
}

void LocalizationStringFile::LoadToDictionary(StringDictionary& dictionary) const {
  for (const auto& pair : LocalizationDictionary) dictionary.insert_or_assign(pair.Key, pair.Value);
}

void LocalizationStringFile::sort() {
  // Stability matters for duplicate keys: FindByKey returns the first pair and LoadToDictionary
  // lets the last one win, so swapping equal keys would change both results.
  std::stable_sort(LocalizationDictionary.begin(), LocalizationDictionary.end(),
                   [](const auto& a, const auto& b) { return a.Key < b.Key; });
}

void LocalizationSpriteFile::Read(const nlohmann::json& data) {
  LocalizationFile::Read(data);
  LocalizationDictionary.clear();
  ReadPairs(data, Name(), [this](std::string key, const std::string& path) {
    Sprite sprite = platform::Resources::Current().LoadTexture(path);
    // Leaving the pair out keeps null pictures from overwriting one that an earlier file gave for
    // the same key.
    if (!sprite) {
      platform::log::Warning("Localization file '{}': picture '{}' of '{}' is missing; left out", Name(), path, key);
      return;
    }
    LocalizationDictionary.push_back({std::move(key), std::move(sprite)});
  });
}

void LocalizationSpriteFile::LoadToDictionary(SpriteDictionary& dictionary) const {
  for (const auto& pair : LocalizationDictionary) dictionary.insert_or_assign(pair.Key, pair.Value);
}

}  // namespace Localization
