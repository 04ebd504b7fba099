/*
 * Reads the link settings group by group over the built-in defaults and assembles the addresses on
 * request. Nothing is cached: each call builds its text from the fields, which are public and may
 * change after Read. Ids go through Escape before they are put into an address, while the desktop
 * pages are returned as they stand.
 */
#include "ui/StoreLinks.h"

#include <cctype>

#include <fmt/format.h>

namespace Velonti::Mosaro::UI {

void StoreLinks::Read(const nlohmann::json& data) {
  AssetSingleton<StoreLinks>::Read(data);
  using platform::fields::Read;
  // One group per store; a missing group keeps its defaults.
  static const nlohmann::json kNoGroup = nlohmann::json::object();
  // Returning a reference is sound because the group lives in data and the fallback object is
  // static. A group that is not an object counts as missing.
  auto group = [&data](const char* name) -> const nlohmann::json& {
    const auto it = data.find(name);
    return it != data.end() && it->is_object() ? *it : kNoGroup;
  };
  Read(group("MoreGames"), "StoreAddress", StoreAddress);
  Read(group("MoreGames"), "DeveloperId", DeveloperId);
  Read(group("Android"), "PackageId", AndroidPackageId);
  Read(group("IOS"), "AppStoreAddress", AppStoreAddress);
  Read(group("IOS"), "AppStoreId", AppStoreId);
  Read(group("Windows"), "PackageFamilyName", PackageFamilyName);
  Read(group("Desktop"), "ProjectPage", DesktopProjectPage);
  Read(group("Desktop"), "GamePage", DesktopGamePage);
}

std::string StoreLinks::Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // The unsigned byte keeps isalnum defined for bytes above 127 and gives two hex digits: a
    // space becomes "%20".
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += c;
    } else {
      escaped += fmt::format("%{:02X}", byte);
    }
  }
  return escaped;
}

std::string StoreLinks::MoreGamesURL() const {
  std::string address = StoreAddress;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address + "/store/apps/dev?id=" + Escape(DeveloperId);
}

std::string StoreLinks::MoreGamesURL(platform::DevicePlatform platform) const {
  return platform == platform::DevicePlatform::Desktop ? DesktopProjectPage : MoreGamesURL();
}

std::string StoreLinks::RatingURL(platform::DevicePlatform platform) const {
  switch (platform) {
    case platform::DevicePlatform::Android:
      return "market://details?id=" + Escape(AndroidPackageId);
    case platform::DevicePlatform::IOS: {
      std::string address = AppStoreAddress;
      while (!address.empty() && address.back() == '/') address.pop_back();
      return address + "/app/id" + Escape(AppStoreId);
    }
    case platform::DevicePlatform::Desktop:
      return DesktopGamePage.empty() ? DesktopProjectPage : DesktopGamePage;
  }
  // Reached by any platform without a case above.
  return "ms-windows-store://review/?PFN=" + Escape(PackageFamilyName);
}

}  // namespace Velonti::Mosaro::UI
