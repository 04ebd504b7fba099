#pragma once
// The providers the game uses on the desktop, for as long as this object lives: the built-in
// ads (house ads drawn by the interface), the JSON-lines reporting service with crash reports
// in the data folder, the attribution log, and desktop notifications. The facades made while it lives take them; when
// it goes, the next facades get the recording stand-ins again.
#include <memory>

#include "platform/scene/Engine.h"
#include "platform/sdk/HouseAds.h"
#include "platform/sdk/JsonLinesReporting.h"
#include "platform/sdk/Push.h"

namespace Velonti::Mosaro::App {

class DesktopProviders {
 public:
  explicit DesktopProviders(platform::Engine& engine);
  ~DesktopProviders();
  DesktopProviders(const DesktopProviders&) = delete;
  DesktopProviders& operator=(const DesktopProviders&) = delete;

  const std::shared_ptr<platform::HouseAdsService>& Ads() const { return ads_; }
  const std::shared_ptr<platform::JsonLinesReportingService>& Reporting() const { return reporting_; }
  const std::shared_ptr<platform::PushService>& Push() const { return push_; }

 private:
  std::shared_ptr<platform::HouseAdsService> ads_;
  std::shared_ptr<platform::JsonLinesReportingService> reporting_;
  std::shared_ptr<platform::PushService> push_;
};

}  // namespace Velonti::Mosaro::App
