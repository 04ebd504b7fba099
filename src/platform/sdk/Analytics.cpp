/*
 * Collects events from three service interfaces in one list, tagging each with the interface it
 * came through, so their relative order is kept. The log gets only the name and property count.
 */
#include "platform/sdk/Analytics.h"

#include "platform/base/Log.h"

namespace platform {

void RecordingAnalyticsService::TrackEvent(const std::string& name, const AnalyticsProperties& properties) {
  events_.push_back({Kind::Reporting, name, properties});
  log::Info("Reporting service: event {} ({} properties)", name, properties.size());
}

void RecordingAnalyticsService::CheckDependencies(DependencyCallback onChecked) {
  // Runs the callback on the caller's thread before returning; an empty callback is skipped.
  if (onChecked) onChecked(DependencyStatus::Available);
}

void RecordingAnalyticsService::LogEvent(const std::string& name, const AnalyticsProperties& parameters) {
  events_.push_back({Kind::EventAnalytics, name, parameters});
  log::Info("Event analytics: event {} ({} parameters)", name, parameters.size());
}

void RecordingAnalyticsService::SendEvent(const std::string& name, const AnalyticsProperties& properties) {
  events_.push_back({Kind::Attribution, name, properties});
  log::Info("Attribution service: event {} ({} properties)", name, properties.size());
}

}  // namespace platform
