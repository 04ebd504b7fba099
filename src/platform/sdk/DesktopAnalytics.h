#pragma once
// Small desktop analytics providers: the attribution service writes each event as a log line
// (there is no install campaign to attribute on the desktop), and the event analytics service
// used while no collector address is set answers its dependency check with "disabled", so the
// game sends it nothing.
#include "platform/sdk/Analytics.h"

namespace platform {

class LogAttributionService final : public AttributionService {
 public:
  void SendEvent(const std::string& name, const AnalyticsProperties& properties) override;
};

class DisabledEventAnalyticsService final : public EventAnalyticsService {
 public:
  void CheckDependencies(DependencyCallback onChecked) override;
  void LogEvent(const std::string& /*name*/, const AnalyticsProperties& /*parameters*/) override {}
};

}  // namespace platform
