#include "app/DesktopProviders.h"

#include "platform/sdk/CrashReports.h"
#include "platform/sdk/DesktopAnalytics.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "ui/HouseAds.h"

#ifndef MOSARO_VERSION
#define MOSARO_VERSION "0.0.0"
#endif

namespace Velonti::Mosaro::App {

DesktopProviders::DesktopProviders(platform::Engine& engine) {
  const std::string runId = platform::MakeRunId();
  const std::filesystem::path& data = engine.Data().Root();
  platform::crash::InstallCrashHandler(data, MOSARO_VERSION, runId);
  reporting_ = std::make_shared<platform::JsonLinesReportingService>(data, runId);
  Analytics::AnalyticsController::UseServices(reporting_, std::make_shared<platform::DisabledEventAnalyticsService>(),
                                              std::make_shared<platform::LogAttributionService>());

  // The cards count the engine's unscaled time, which a simulated run steps as it likes.
  ads_ = std::make_shared<platform::HouseAdsService>([] {
    return platform::Engine::HasCurrent() ? platform::Engine::Current().Time().UnscaledTime() : 0.0;
  });
  ads_->SetPresenter(std::make_shared<UI::HouseAdsScreen>());
  AdsManager::UseProvider(ads_);
}

DesktopProviders::~DesktopProviders() {
  AdsManager::UseProvider(nullptr);
  Analytics::AnalyticsController::UseServices(nullptr, nullptr, nullptr);
  if (reporting_) reporting_->Flush();
  platform::crash::UninstallCrashHandler();
}

}  // namespace Velonti::Mosaro::App
