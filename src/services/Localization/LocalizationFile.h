#pragma once
// Translation files: configuration assets holding the key-value pairs of one language.
//
//   {"type": "LocalizationStringFile", "FileLanguge": {"Key": "ru"},
//    "LocalizationDictionary": [{"Key": "Yes", "Value": "Да"}, ...]}
//
// A picture file ("LocalizationSpriteFile") holds texture paths as its values.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ConfigAsset.h"
#include "platform/render/Material.h"
#include "services/Localization/Language.h"

namespace Localization {

using Sprite = std::shared_ptr<const platform::Texture>;
using StringDictionary = std::map<std::string, std::string, std::less<>>;
using SpriteDictionary = std::map<std::string, Sprite, std::less<>>;

template <typename TKey, typename TValue>
struct LocalizationKeyValuePair {
  TKey Key{};
  TValue Value{};
};
using LocalizationStringStringPair = LocalizationKeyValuePair<std::string, std::string>;
using LocalizationStringSpritePair = LocalizationKeyValuePair<std::string, Sprite>;

// Reads data[key] as a list of resource paths; entries that are not texts are logged and left
// out. Returns whether a list was read.
bool ReadPathList(const nlohmann::json& data, std::string_view key, std::vector<std::string>& paths);

class LocalizationFile : public platform::ConfigAsset {
 public:
  Language FileLanguge;

  void Read(const nlohmann::json& data) override;

  // Stores the pairs of the file that fit the dictionary in it, in list order: a key already
  // there is overwritten, so the last pair of a key wins and a later file overrides an earlier
  // one. A file of another kind of values leaves the dictionary alone.
  virtual void LoadToDictionary(StringDictionary& /*dictionary*/) const {}
  virtual void LoadToDictionary(SpriteDictionary& /*dictionary*/) const {}
};

template <typename Pair>
class TypedLocalizationFile : public LocalizationFile {
 public:
  std::vector<Pair> LocalizationDictionary;

  // The first pair with the key, or none.
  const Pair* FindByKey(std::string_view key) const {
    for (const Pair& pair : LocalizationDictionary) {
      if (pair.Key == key) return &pair;
    }
    return nullptr;
  }
};

class LocalizationStringFile : public TypedLocalizationFile<LocalizationStringStringPair> {
 public:
  static constexpr const char* kTypeName = "LocalizationStringFile";

  void Read(const nlohmann::json& data) override;
  using LocalizationFile::LoadToDictionary;
  void LoadToDictionary(StringDictionary& dictionary) const override;
  // Orders the pairs by key (pairs of one key keep their order).
  void sort();
};

class LocalizationSpriteFile : public TypedLocalizationFile<LocalizationStringSpritePair> {
 public:
  static constexpr const char* kTypeName = "LocalizationSpriteFile";

  // Values are texture paths, loaded with the file; a missing picture is logged and left out.
  void Read(const nlohmann::json& data) override;
  using LocalizationFile::LoadToDictionary;
  void LoadToDictionary(SpriteDictionary& dictionary) const override;
};

}  // namespace Localization
