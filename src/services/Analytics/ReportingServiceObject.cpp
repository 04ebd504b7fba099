/*
 * Delivers crash reports left on disk as analytics events. The component's start hands the
 * engine's data folder to SendPendingCrashReports, which passes each pending report to the live
 * controller and then marks it.
 */
#include "services/Analytics/ReportingServiceObject.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/CrashReports.h"
#include "services/Analytics/AnalyticsController.h"

namespace Velonti::Mosaro::Analytics {

void ReportingServiceObject::OnStart() { SendPendingCrashReports(Object().Graph().OwnerEngine().Data()); }

int ReportingServiceObject::SendPendingCrashReports(const platform::DataFolder& data) {
  AnalyticsController* analytics = AnalyticsController::Instance();
  // Without a controller the reports stay unmarked and so remain pending.
  if (!analytics) return 0;
  int sent = 0;
  for (const auto& report : platform::crash::PendingCrashReports(data.Root())) {
    platform::log::Info("Sending the crash report '{}'", report.file.filename().string());
    analytics->CrashReport(report);
    // Marked only after the hand-over: a run that ends between the two steps repeats the report
    // instead of losing it.
    platform::crash::MarkCrashReportSent(report);
    ++sent;
  }
  return sent;
}

void RegisterReportingServiceTemplate(platform::Resources& content) {
  // A builder already registered under this path is kept.
  if (content.HasBuilder(ReportingServiceObject::kTemplatePath)) return;
  content.RegisterBuilder(ReportingServiceObject::kTemplatePath, [](platform::SceneObject& root, const nlohmann::json&) {
    root.AddComponent<ReportingServiceObject>();
  });
}

}  // namespace Velonti::Mosaro::Analytics
