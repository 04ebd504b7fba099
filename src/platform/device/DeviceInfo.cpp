/*
 * Answers what the machine, the local date and the language are, with forced values winning over
 * the system's. Machine figures are kept once read, while date and language are worked out anew on
 * each call. Override and environment text both pass through LanguageOfLocale, so either may be a
 * full locale name.
 */
#include "platform/device/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

std::optional<std::string> ReadProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string Lower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

DeviceInfo::DeviceInfo() : DeviceInfo(ReadProcessEnvironment) {}

DeviceInfo::DeviceInfo(EnvironmentReader environment) : environment_(std::move(environment)) {
  // Calling an empty std::function throws, so LanguageCode relies on a reader being set here.
  if (!environment_) environment_ = ReadProcessEnvironment;
}

DeviceInfo& DeviceInfo::Current() {
  static DeviceInfo instance;
  return instance;
}

const MachineFigures& DeviceInfo::Figures() const {
  if (!figures_) figures_ = ReadMachineFigures();
  return *figures_;
}

void DeviceInfo::SetGraphicsMemoryMB(int megabytes) {
  // Going through Figures() first fills in the system's values; storing only the graphics memory
  // would make later calls skip that read.
  MachineFigures figures = Figures();
  figures.graphicsMemoryMB = std::max(megabytes, 0);
  figures_ = figures;
}

DeviceInfo::LocalDay DeviceInfo::Today() const {
  if (todayOverride_) return *todayOverride_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // On failure the result is LocalDay's default, 1970-01-01.
  if (!localtime_r(&now, &local)) return {};
  // tm_year counts from 1900 and tm_mon from 0: 125 and 2 become 2025 and 3.
  return LocalDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void DeviceInfo::SetLanguageOverride(std::optional<std::string> code) { languageOverride_ = std::move(code); }

std::string DeviceInfo::LanguageOfLocale(std::string_view locale) {
  const size_t end = locale.find_first_of("_.@-");
  // Without a separator, end is npos and the whole text is kept.
  const std::string_view language = locale.substr(0, end);
  if (language.empty() || language == "C" || language == "POSIX") return {};
  // Only letters make a language code; anything else is no language at all.
  if (!std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c) != 0; })) {
    return {};
  }
  return Lower(language);
}

std::string DeviceInfo::LanguageCode() const {
  if (languageOverride_) return LanguageOfLocale(*languageOverride_);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment_(name);
    // The first non-empty variable decides even when it names no language: LC_ALL "C" hides LANG
    // "ru_RU".
    if (value && !value->empty()) return LanguageOfLocale(*value);
  }
  return {};
}

}  // namespace platform
