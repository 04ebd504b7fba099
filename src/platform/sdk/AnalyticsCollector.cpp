/*
 * Buffers events as JSON text in memory, seals them into batch files in an outbox folder and posts
 * those files one at a time. LogEvent and Update decide when a batch is sealed; Update alone moves
 * the sending on, so it has to be called regularly. The file on disk is the record of what is
 * still owed: it goes only after a request ends without an error, or when it is invalid, over the
 * limit or unwanted. Flush writes but doesn't send, leaving the batch for a later Update or run.
 */
#include "platform/sdk/AnalyticsCollector.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/JsonLinesReporting.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

// Answers of a collector are small; anything more is not read.
constexpr size_t kCollectorAnswerCap = 64 * 1024;
// A batch file larger than this was not written by the game.
constexpr std::uintmax_t kCollectorBatchCap = 8u * 1024u * 1024u;

}  // namespace

AnalyticsCollector::AnalyticsCollector(AnalyticsCollectorSettings settings, std::filesystem::path dataRoot,
                                       std::string runId, Now now, Net net, Enabled enabled)
    : settings_(std::move(settings)),
      outbox_(std::move(dataRoot) / "analytics" / "outbox"),
      runId_(std::move(runId)),
      now_(std::move(now)),
      net_(std::move(net)),
      enabled_(std::move(enabled)) {}

// The enabled callback is asked once more here, so what it refers to must outlive the collector.
AnalyticsCollector::~AnalyticsCollector() { Flush(); }

// A missing enabled callback counts as switched on; an empty address is off whatever the switch
// says.
bool AnalyticsCollector::Active() const { return !settings_.url.empty() && (!enabled_ || enabled_()); }

void AnalyticsCollector::CheckDependencies(DependencyCallback onChecked) {
  if (onChecked) onChecked(Active() ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled);
}

void AnalyticsCollector::LogEvent(const std::string& name, const AnalyticsProperties& parameters) {
  if (!Active()) return;
  // Only the first event sets the time, so batchSeconds measures the age of the oldest one
  // waiting.
  if (pending_.empty()) pendingSince_ = now_();
  pending_.push_back(JsonLinesReportingService::FormatLine(name, parameters, JsonLinesReportingService::UtcNow(), runId_));
  if (pending_.size() >= settings_.batchEvents) Seal();
}

void AnalyticsCollector::Update() {
  // Without an address the outbox is left as it is; only the player's switch deletes queued
  // batches.
  if (settings_.url.empty()) return;
  if (!Active()) {
    // The player wants none of it: what was waiting goes too.
    pending_.clear();
    DropQueue();
    return;
  }
  if (!pending_.empty() && now_() - pendingSince_ >= settings_.batchSeconds) Seal();
  SendNext();
}

void AnalyticsCollector::Flush() {
  if (Active()) Seal();
}

std::vector<std::filesystem::path> AnalyticsCollector::QueuedBatches() const {
  std::vector<std::filesystem::path> batches;
  std::error_code error;
  for (std::filesystem::directory_iterator it(outbox_, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == ".json") batches.push_back(it->path());
  }
  // The zero-padded milliseconds at the start of the name make text order the same as time order.
  // A missing folder gives an empty list.
  std::sort(batches.begin(), batches.end());
  return batches;
}

void AnalyticsCollector::Seal() {
  if (pending_.empty()) return;
  // Names sort in the order the batches were made, across runs.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // The counter moves on even when the write below fails, so numbers can be skipped but aren't
  // reused within a run.
  const std::string id = fmt::format("{}-{:06d}", runId_, ++sealed_);
  std::string body = "{\"batch\":" + nlohmann::json(id).dump() + ",\"events\":[";
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (i) body += ',';
    // Each pending entry is already a JSON object, so joining them with commas is enough.
    body += pending_[i];
  }
  body += "]}";
  // If the write fails the events stay in memory and go into the next attempt.
  if (WriteFileAtomically(outbox_ / fmt::format("b{:013d}-{}.json", millis, id), body)) pending_.clear();
  // The disk is not filled by a collector that never answers.
  auto queued = QueuedBatches();
  std::error_code error;
  // With 502 files and a limit of 500, the files at 0 and 1 go and the loop ends at i = 2. The
  // file being sent is counted but spared.
  for (size_t i = 0; queued.size() - i > settings_.maxQueuedBatches; ++i) {
    if (queued[i] != inFlightFile_) std::filesystem::remove(queued[i], error);
  }
}

void AnalyticsCollector::DropQueue() {
  inFlight_.reset();
  inFlightFile_.clear();
  retryDelay_ = 0.0;
  nextAttemptAt_ = 0.0;
  std::error_code error;
  for (const auto& batch : QueuedBatches()) std::filesystem::remove(batch, error);
}

void AnalyticsCollector::SendNext() {
  std::error_code error;
  if (inFlight_) {
    if (!inFlight_->IsDone()) return;
    if (inFlight_->Error().empty()) {
      std::filesystem::remove(inFlightFile_, error);
      retryDelay_ = 0.0;
      nextAttemptAt_ = 0.0;
    } else {
      if (retryDelay_ == 0.0) log::Warning("Analytics collector: {}; the events wait in the outbox", inFlight_->Error());
      // With the default settings the delays run 5, 10, 20, 40, 80, 160 and then 300 seconds.
      retryDelay_ = retryDelay_ == 0.0 ? settings_.firstRetrySeconds : std::min(retryDelay_ * 2.0, settings_.maxRetrySeconds);
      nextAttemptAt_ = now_() + retryDelay_;
    }
    inFlight_.reset();
    inFlightFile_.clear();
  }
  if (now_() < nextAttemptAt_) return;
  HttpClient* net = net_ ? net_() : nullptr;
  if (!net) return;
  for (const auto& batch : QueuedBatches()) {
    const auto size = std::filesystem::file_size(batch, error);
    std::optional<std::string> text;
    if (!error && size <= kCollectorBatchCap) text = ReadFile(batch);
    // An unreadable, oversized or malformed file is deleted and the loop goes on, so it can't
    // block the batches behind it.
    if (!text || !IsValidBatch(*text)) {
      log::Warning("Analytics collector: '{}' is no batch; removed", batch.filename().string());
      std::filesystem::remove(batch, error);
      continue;
    }
    inFlightFile_ = batch;
    inFlight_ = net->Post(settings_.url, std::move(*text), "application/json", kCollectorAnswerCap);
    return;
  }
}

bool AnalyticsCollector::IsValidBatch(const std::string& text) {
  // With exceptions off, bad JSON gives a discarded value, which fails is_object.
  const auto batch = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return batch.is_object() && batch.contains("batch") && batch["batch"].is_string() && batch.contains("events") &&
         batch["events"].is_array();
}

}  // namespace platform
