/*
 * Records the events of three analytics interfaces in one bounded list, in the order they were
 * sent, each tagged with a Kind that tells which interface it came through. Each is also logged
 * with its property count, not the values.
 */
#include "platform/sdk/Analytics.h"

#include "platform/base/BoundedRecord.h"
#include "platform/base/Log.h"

namespace platform {

void RecordingAnalyticsService::TrackEvent(const std::string& name, const AnalyticsProperties& properties) {
  AppendBounded(events_, Sent{Kind::Reporting, name, properties}, kRecordingKept);
  log::Info("Reporting service: event {} ({} properties)", name, properties.size());
}

void RecordingAnalyticsService::CheckDependencies(DependencyCallback onChecked) {
  // The callback runs before this method returns, so a caller must have its state ready first; an
  // empty callback is skipped.
  if (onChecked) onChecked(DependencyStatus::Available);
}

void RecordingAnalyticsService::LogEvent(const std::string& name, const AnalyticsProperties& parameters) {
  AppendBounded(events_, Sent{Kind::EventAnalytics, name, parameters}, kRecordingKept);
  log::Info("Event analytics: event {} ({} parameters)", name, parameters.size());
}

void RecordingAnalyticsService::SendEvent(const std::string& name, const AnalyticsProperties& properties) {
  AppendBounded(events_, Sent{Kind::Attribution, name, properties}, kRecordingKept);
  log::Info("Attribution service: event {} ({} properties)", name, properties.size());
}

}  // namespace platform
