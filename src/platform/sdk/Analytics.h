#pragma once
// Analytics providers: the three kinds of outside service an event is sent to. A reporting
// service (event analytics with crash reports) tracks events with their properties; an event
// analytics service first checks that its dependencies are usable and then logs events with a
// list of parameters; an attribution service is sent the events as well. Property lists keep
// the order they were made in.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsProperties = std::vector<std::pair<std::string, std::string>>;

class ReportingService {
 public:
  virtual ~ReportingService() = default;
  virtual void TrackEvent(const std::string& name, const AnalyticsProperties& properties) = 0;
  // Puts what was tracked where it lasts (the application quits).
  virtual void Flush() {}
};

class EventAnalyticsService {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
  using DependencyCallback = std::function<void(DependencyStatus status)>;

  virtual ~EventAnalyticsService() = default;
  // Checks that the service can be used; the answer may come later and on another thread.
  virtual void CheckDependencies(DependencyCallback onChecked) = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsProperties& parameters) = 0;
  // Once per frame on the main thread (a service that sends moves its transfers on).
  virtual void Update() {}
  // Puts what was logged where it lasts (the application quits).
  virtual void Flush() {}
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void SendEvent(const std::string& name, const AnalyticsProperties& properties) = 0;
};

// The built-in provider of all three kinds: keeps the events it is given, in order (the newest
// few thousand, see BoundedRecord.h), and logs each. Its dependency check answers "available" at once.
class RecordingAnalyticsService final : public ReportingService, public EventAnalyticsService, public AttributionService {
 public:
  enum class Kind { Reporting, EventAnalytics, Attribution };
  struct Sent {
    Kind kind;
    std::string name;
    AnalyticsProperties properties;
    bool operator==(const Sent&) const = default;
  };

  void TrackEvent(const std::string& name, const AnalyticsProperties& properties) override;
  void CheckDependencies(DependencyCallback onChecked) override;
  void LogEvent(const std::string& name, const AnalyticsProperties& parameters) override;
  void SendEvent(const std::string& name, const AnalyticsProperties& properties) override;

  const std::vector<Sent>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }

 private:
  std::vector<Sent> events_;
};

}  // namespace platform
