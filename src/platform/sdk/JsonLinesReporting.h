#pragma once
// The desktop reporting service: every event is appended as one JSON line to a file in the data
// folder, "analytics/events.jsonl":
//   {"name":"Game_Start","properties":{"gameMode":"Dash",...},"time":"2027-01-02T05:10:00.123Z","run":"9f2c..."}
// Each line goes to the system in one write as it is tracked, so a crash loses nothing that was
// tracked before it; Flush asks the system to put the file on disk (the game does so on quit).
// When a line would take the file past the size limit, the file is rotated first:
// events.jsonl becomes events.1.jsonl, events.1 becomes events.2 and so on; the oldest beyond
// the kept count is removed. A file that cannot be opened or written is logged once and the
// events are dropped: the game goes on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/sdk/Analytics.h"

namespace platform {

class JsonLinesReportingService final : public ReportingService {
 public:
  static constexpr const char* kFolder = "analytics";
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
  static constexpr int kDefaultKeptFiles = 5;

  // The wall-clock time of an event as text; the default writes UTC in ISO 8601 with
  // milliseconds.
  using Clock = std::function<std::string()>;

  JsonLinesReportingService(std::filesystem::path dataRoot, std::string runId,
                            std::uintmax_t maxBytes = kDefaultMaxBytes, int keptFiles = kDefaultKeptFiles);
  ~JsonLinesReportingService() override;
  JsonLinesReportingService(const JsonLinesReportingService&) = delete;
  JsonLinesReportingService& operator=(const JsonLinesReportingService&) = delete;

  void TrackEvent(const std::string& name, const AnalyticsProperties& properties) override;
  void Flush() override;

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  const std::filesystem::path& FilePath() const { return file_; }
  // The path of the n-th rotated file (1 = the newest).
  std::filesystem::path RotatedPath(int n) const;

  // The line of one event, without its line break.
  static std::string FormatLine(const std::string& name, const AnalyticsProperties& properties,
                                const std::string& time, const std::string& runId);
  static std::string UtcNow();

 private:
  bool Open();
  void Close();
  void Rotate();

  std::filesystem::path file_;
  std::string runId_;
  std::uintmax_t maxBytes_;
  int keptFiles_;
  Clock clock_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool failureLogged_ = false;
};

// A new run identifier: 16 hexadecimal digits from the system's entropy source (never the
// seeded random service, so a replayed run still gets an identifier of its own).
std::string MakeRunId();

}  // namespace platform
