/*
 * Builds the desktop services and plugs them into the static facades for analytics, ads and push;
 * the destructor unplugs them. One run id and the data folder go to the crash handler, the
 * reporting service and the collector alike, so all three work under the same run. The callbacks
 * look up the current engine on each call instead of holding on to one, and have an answer ready
 * for when there is none.
 */
#include "app/DesktopProviders.h"

#include <cstdlib>

#include "app/DesktopWindow.h"
#include "platform/backend/notify/DesktopPushService.h"

#include "platform/base/Log.h"
#include "platform/sdk/AnalyticsCollector.h"
#include "platform/sdk/CrashReports.h"
#include "platform/sdk/DesktopAnalytics.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Push/PushNotificationsController.h"
#include "ui/HouseAds.h"

#ifndef MOSARO_VERSION
#define MOSARO_VERSION "0.0.0"
#endif

namespace Velonti::Mosaro::App {
namespace {

// The providers count the engine's unscaled time, which a simulated run steps as it likes.
double DesktopNow() { return platform::Engine::HasCurrent() ? platform::Engine::Current().Time().UnscaledTime() : 0.0; }

}  // namespace

DesktopProviders::DesktopProviders(platform::Engine& engine) {
  const std::string runId = platform::MakeRunId();
  const std::filesystem::path& data = engine.Data().Root();
  platform::crash::InstallCrashHandler(data, MOSARO_VERSION, runId);
  reporting_ = std::make_shared<platform::JsonLinesReportingService>(data, runId);
  // The collector: only with an address, and only while the player lets it.
  platform::AnalyticsCollectorSettings collector;
  const char* url = std::getenv("MOSARO_ANALYTICS_URL");
  // A non-empty environment variable wins over the stored preference; one that is set but empty
  // counts as unset.
  collector.url = url && *url ? url : engine.Prefs().GetString(Analytics::AnalyticsController::kCollectorUrlKey);
  std::shared_ptr<platform::EventAnalyticsService> events;
  if (collector.url.empty()) {
    events = std::make_shared<platform::DisabledEventAnalyticsService>();
  } else {
    platform::log::Info("Analytics collector: {}", collector.url);
    events = std::make_shared<platform::AnalyticsCollector>(
        collector, data, runId, [] { return DesktopNow(); },
        [] { return platform::Engine::HasCurrent() ? &platform::Engine::Current().Net() : nullptr; },
        [] {
          // The preference is read anew on each call, so switching the collector off needs no new
          // services. Without an engine the answer is yes.
          return !platform::Engine::HasCurrent() ||
                 !Analytics::AnalyticsController::CollectorSwitchedOff(platform::Engine::Current().Prefs());
        });
  }
  Analytics::AnalyticsController::UseServices(reporting_, events, std::make_shared<platform::LogAttributionService>());

  ads_ = std::make_shared<platform::HouseAdsService>([] { return DesktopNow(); });
  ads_->SetPresenter(std::make_shared<UI::HouseAdsScreen>());
  AdsManager::UseProvider(ads_);

  // Shown under the game's name with the icon its desktop entry installs.
  push_ = std::make_shared<platform::DesktopPushService>("Mosaro", ApplicationId());
  PushNotificationsController::UseProvider(push_);
}

DesktopProviders::~DesktopProviders() {
  // The facades let go of the services first, then the reports are flushed. The crash handler goes
  // last, so it is still in place during the flush.
  PushNotificationsController::UseProvider(nullptr);
  AdsManager::UseProvider(nullptr);
  Analytics::AnalyticsController::UseServices(nullptr, nullptr, nullptr);
  if (reporting_) reporting_->Flush();
  platform::crash::UninstallCrashHandler();
}

}  // namespace Velonti::Mosaro::App
