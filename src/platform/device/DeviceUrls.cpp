// Opening web and store addresses: only the schemes a browser or a store app handles are ever
// handed to the system, so text from outside (a link in a translation, a setting) can never
// open a local file or run anything.
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"

namespace platform {
namespace {

// A scheme and the text that must follow its colon ("//" for the ones with an authority).
struct UrlScheme {
  std::string_view name;
  std::string_view after;
};

constexpr std::array<UrlScheme, 5> kOpenableSchemes = {{
    {"http", "//"},
    {"https", "//"},
    {"market", "//"},
    {"itms-apps", "//"},
    {"ms-windows-store", ""},
}};

// Longer addresses than this are not links anybody wrote by hand.
constexpr size_t kLongestUrl = 2048;

bool UrlSchemeIs(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char expected, char actual) {
    return expected == static_cast<char>(std::tolower(static_cast<unsigned char>(actual)));
  });
}

// What is shown of a refused address in the log: short, and without control characters.
std::string UrlShown(std::string_view url) {
  std::string shown;
  for (char c : url.substr(0, 120)) shown += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
  if (url.size() > 120) shown += "...";
  return shown;
}

}  // namespace

bool DeviceInfo::IsOpenableURL(std::string_view url) {
  if (url.empty() || url.size() > kLongestUrl) return false;
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
  if (!clean) return false;
  for (const UrlScheme& scheme : kOpenableSchemes) {
    if (!UrlSchemeIs(url, scheme.name)) continue;
    const std::string_view rest = url.substr(scheme.name.size() + 1);
    // Something must follow the scheme's own part: "https://" alone opens nothing.
    return rest.size() > scheme.after.size() && rest.substr(0, scheme.after.size()) == scheme.after;
  }
  return false;
}

bool DeviceInfo::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    log::Warning("Refused to open '{}': only web and store addresses are opened", UrlShown(url));
    return false;
  }
  openedUrls_.push_back(url);
  if (!urlOpener_) {
    log::Info("Open URL (no browser here): {}", url);
    return true;
  }
  if (!urlOpener_(url)) {
    log::Warning("The system could not open '{}'", url);
    return false;
  }
  log::Info("Open URL: {}", url);
  return true;
}

}  // namespace platform
