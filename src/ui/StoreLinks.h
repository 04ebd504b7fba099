#pragma once
// The store addresses and identifiers the game links to: the developer's page (more games) and
// the game's rating page on each platform. One configuration asset for the whole run, loaded
// from the resource "StoreLinks" (content/StoreLinks.json); the defaults below stand when it is
// missing. The file groups them by store:
//   {"type": "StoreLinks", "MoreGames": {"StoreAddress", "DeveloperId"}, "Android": {"PackageId"},
//    "IOS": {"AppStoreAddress", "AppStoreId"}, "Windows": {"PackageFamilyName"},
//    "Desktop": {"ProjectPage", "GamePage"}}
#include <string>

#include "core/AssetSingleton.h"
#include "platform/device/DeviceInfo.h"

namespace Velonti::Mosaro::UI {

class StoreLinks : public AssetSingleton<StoreLinks> {
 public:
  static constexpr const char* kTypeName = "StoreLinks";

  // The store's web address; the developer page is "<StoreAddress>/store/apps/dev?id=<DeveloperId>".
  std::string StoreAddress = "https://play.google.com";
  std::string DeveloperId;
  // Android: "market://details?id=<AndroidPackageId>".
  std::string AndroidPackageId;
  // iOS: "<AppStoreAddress>/app/id<AppStoreId>", the address in the "itms-apps" scheme.
  std::string AppStoreAddress = "itms-apps://itunes.apple.com";
  std::string AppStoreId;
  // Elsewhere: "ms-windows-store://review/?PFN=<PackageFamilyName>".
  std::string PackageFamilyName;
  // On the desktop, "more games" is the project's own page; none: the button is hidden there.
  std::string DesktopProjectPage;
  // On the desktop, rating opens the game's own page (its project page when none is set).
  std::string DesktopGamePage;

  void Read(const nlohmann::json& data) override;

  // The developer's page in the phone store.
  std::string MoreGamesURL() const;
  // Where "more games" goes on a platform: the store's developer page on phones, the project's
  // page on the desktop (empty when there is none).
  std::string MoreGamesURL(platform::DevicePlatform platform) const;
  // Where rating goes: the phone stores' pages of the game, the game's page on the desktop
  // (empty when it has none).
  std::string RatingURL(platform::DevicePlatform platform) const;

  // Characters other than letters, digits and "-._~" as %XX (for query values and ids).
  static std::string Escape(const std::string& text);
};

}  // namespace Velonti::Mosaro::UI
