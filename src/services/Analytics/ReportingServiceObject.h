#pragma once
// The reporting service's scene object, made from AnalyticsController::reportingServiceTemplate
// as a child of the controller. When it starts it sends the crash reports that earlier runs
// left in the data folder (each once: a sent report is marked so).
#include "platform/content/Resources.h"
#include "platform/scene/Component.h"

namespace platform {
class DataFolder;
}

namespace Velonti::Mosaro::Analytics {

class ReportingServiceObject : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ReportingServiceObject";
  static constexpr const char* kTemplatePath = "Analytics/ReportingService";

  void OnStart() override;
  // Sends the pending crash reports of the data folder through the controller; how many were sent.
  static int SendPendingCrashReports(const platform::DataFolder& data);
};

// Registers the built-in template under ReportingServiceObject::kTemplatePath (once).
void RegisterReportingServiceTemplate(platform::Resources& content);

}  // namespace Velonti::Mosaro::Analytics
