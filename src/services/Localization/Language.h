#pragma once
// A language the game can be played in: a key (a language code such as "ru", or a code with a
// region such as "pt-BR") and a display name. Two languages are the same when their keys are.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Localization {

struct Language {
  std::string Key;
  std::string Name;

  Language() = default;
  explicit Language(std::string key) : Key(std::move(key)) {}
  Language(std::string key, std::string name) : Key(std::move(key)), Name(std::move(name)) {}

  bool operator==(const Language& other) const { return Key == other.Key; }
};

// Marks a field as holding a language for the content tools; nothing at run time.
struct LanguageAttribute {};

// Reads a language from JSON: {"Key": "ru", "Name": "Русский"} or just the key "ru". Returns
// false (and leaves the language as it was) for anything else.
bool ReadLanguage(const nlohmann::json& data, Language& language);
// Reads data[key] as a language; a value of the wrong kind is logged and keeps the default.
bool ReadLanguageField(const nlohmann::json& data, std::string_view key, Language& language);

}  // namespace Localization
