#pragma once
// The desktop event analytics service: an optional collector address to which the events are
// sent in batches by HTTP POST. Nothing is sent (and the dependency check answers "disabled")
// without an address or while the player's switch is off; turning it off also drops what was
// queued. Batches are written to the data folder before they are sent
// ("analytics/outbox/<batch>.json"), so events logged offline, or while the collector is down,
// wait there (across runs too) and go once it answers; a failed send is tried again after a
// delay that doubles up to a limit. The network is only polled, never waited for.
//
// A batch is one JSON object: {"batch": "<id>", "events": [{"name", "properties", "time",
// "run"}, ...]}. The id is unique per batch, so a collector can drop a batch it already has
// (one sent again after an answer that was lost).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace platform {

class HttpClient;
class HttpRequest;

struct AnalyticsCollectorSettings {
  std::string url;                 // empty: no collector
  size_t batchEvents = 50;         // a batch goes when it has this many events...
  double batchSeconds = 30.0;      // ...or its first event is this old
  double firstRetrySeconds = 5.0;  // the delay after a first failure, doubled after each
  double maxRetrySeconds = 300.0;
  size_t maxQueuedBatches = 500;   // the oldest go beyond this
};

class AnalyticsCollector final : public EventAnalyticsService {
 public:
  using Now = std::function<double()>;
  using Net = std::function<HttpClient*()>;
  using Enabled = std::function<bool()>;

  AnalyticsCollector(AnalyticsCollectorSettings settings, std::filesystem::path dataRoot, std::string runId, Now now,
                     Net net, Enabled enabled);
  ~AnalyticsCollector() override;

  void CheckDependencies(DependencyCallback onChecked) override;
  void LogEvent(const std::string& name, const AnalyticsProperties& parameters) override;
  void Update() override;
  void Flush() override;

  const std::filesystem::path& Outbox() const { return outbox_; }
  // The batches waiting in the outbox, oldest first.
  std::vector<std::filesystem::path> QueuedBatches() const;
  size_t PendingEvents() const { return pending_.size(); }
  bool Sending() const { return static_cast<bool>(inFlight_); }
  // Checks a batch file's text: one object with a text "batch" and an array "events".
  static bool IsValidBatch(const std::string& text);

 private:
  bool Active() const;
  void Seal();
  void SendNext();
  void DropQueue();

  AnalyticsCollectorSettings settings_;
  std::filesystem::path outbox_;
  std::string runId_;
  Now now_;
  Net net_;
  Enabled enabled_;
  std::vector<std::string> pending_;  // JSON objects of the events not yet in a batch
  double pendingSince_ = 0.0;
  int sealed_ = 0;
  std::shared_ptr<HttpRequest> inFlight_;
  std::filesystem::path inFlightFile_;
  double nextAttemptAt_ = 0.0;
  double retryDelay_ = 0.0;
};

}  // namespace platform
