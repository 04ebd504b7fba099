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

std::string DeviceInfo::FileURL(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return "file://" + (ec ? path : absolute).generic_string();
}

bool DeviceInfo::IsOpenableFileURL(std::string_view url) const {
  constexpr std::string_view kPrefix = "file://";
  if (!openableFolder_ || url.size() <= kPrefix.size() || url.size() > kLongestUrl || url.substr(0, kPrefix.size()) != kPrefix) {
    return false;
  }
  const std::string_view path = url.substr(kPrefix.size());
  // Plain paths only: no host, no escapes, no query, no control characters or spaces.
  const bool plain = path.front() == '/' && std::none_of(path.begin(), path.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '%' || c == '?' || c == '#' || c == '\\';
  });
  if (!plain) return false;
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(std::filesystem::path(path), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
  const std::filesystem::path folder = std::filesystem::canonical(*openableFolder_, ec);
  if (ec) return false;
  const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folderEnd == folder.end() && fileAt != file.end();
}

bool DeviceInfo::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url) && !IsOpenableFileURL(url)) {
    log::Warning("Refused to open '{}': only web and store addresses and the game's own pages are opened", UrlShown(url));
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
