/*
 * Logs attribution events by name and property count, leaving out the values, and answers the
 * dependency check with "disabled" before the call returns.
 */
#include "platform/sdk/DesktopAnalytics.h"

#include "platform/base/Log.h"

namespace platform {

void LogAttributionService::SendEvent(const std::string& name, const AnalyticsProperties& properties) {
  log::Info("Attribution: {} ({} properties)", name, properties.size());
}

void DisabledEventAnalyticsService::CheckDependencies(DependencyCallback onChecked) {
  if (onChecked) onChecked(DependencyStatus::UnavailableDisabled);
}

}  // namespace platform
