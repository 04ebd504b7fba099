/*
 * Appends events to a file as one JSON object per line and moves the file aside when it would grow
 * past its limit. TrackEvent does the work: it formats the line, opens the file if needed, rotates
 * when the line doesn't fit and writes. The descriptor and the byte count belong together and are
 * set by Open and reset by Close. FormatLine and UtcNow keep no state, and the analytics collector
 * uses them for its own events.
 */
#include "platform/sdk/JsonLinesReporting.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/base/Log.h"

namespace platform {

std::string MakeRunId() {
  std::random_device entropy;
  const uint64_t high = entropy();
  const uint64_t low = entropy();
  // Two 32-bit draws fill the upper and lower halves, and padding keeps the id at 16 hex digits.
  return fmt::format("{:016x}", (high << 32) ^ low);
}

std::string JsonLinesReportingService::UtcNow() {
  const auto now = std::chrono::system_clock::now();
  // Both parts come from the same instant, so they can't disagree across a second boundary.
  // 1700000000042 leaves 42, written as ".042".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", std::chrono::floor<std::chrono::seconds>(now), millis);
}

std::string JsonLinesReportingService::FormatLine(const std::string& name, const AnalyticsProperties& properties,
                                                  const std::string& time, const std::string& runId) {
  nlohmann::ordered_json props = nlohmann::ordered_json::object();
  // The ordered object keeps the order of the list; a repeated key keeps its first place but takes
  // the last value.
  for (const auto& [key, value] : properties) props[key] = value;
  nlohmann::ordered_json line;
  line["name"] = name;
  line["properties"] = std::move(props);
  line["time"] = time;
  line["run"] = runId;
  // Invalid UTF-8 in a property is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesReportingService::JsonLinesReportingService(std::filesystem::path dataRoot, std::string runId,
                                                     std::uintmax_t maxBytes, int keptFiles)
    : file_(std::move(dataRoot) / kFolder / kFileName),
      runId_(std::move(runId)),
      maxBytes_(maxBytes),
      keptFiles_(keptFiles < 0 ? 0 : keptFiles),
      clock_(&JsonLinesReportingService::UtcNow) {}

JsonLinesReportingService::~JsonLinesReportingService() {
  // Must come before Close, which gives up the descriptor that Flush needs.
  Flush();
  Close();
}

std::filesystem::path JsonLinesReportingService::RotatedPath(int n) const {
  return file_.parent_path() / fmt::format("events.{}.jsonl", n);
}

bool JsonLinesReportingService::Open() {
  if (fd_ >= 0) return true;
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    // Open and write failures share this flag, so a lasting fault gives one warning instead of one
    // per event, while opening is still tried each time.
    if (!failureLogged_) log::Warning("Analytics file '{}' cannot be opened: {}", file_.string(), std::strerror(errno));
    failureLogged_ = true;
    return false;
  }
  const auto size = std::filesystem::file_size(file_, error);
  // Counts what an earlier run left in the file, so the limit holds across runs.
  size_ = error ? 0 : size;
  return true;
}

void JsonLinesReportingService::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

void JsonLinesReportingService::Rotate() {
  Close();
  std::error_code error;
  if (keptFiles_ == 0) {
    std::filesystem::remove(file_, error);
    return;
  }
  std::filesystem::remove(RotatedPath(keptFiles_), error);
  // Runs from the oldest down so that no rename overwrites a file still needed. With 3 kept: 3 is
  // removed, 2 becomes 3, 1 becomes 2 and the current file becomes 1.
  for (int n = keptFiles_ - 1; n >= 1; --n) {
    if (std::filesystem::exists(RotatedPath(n), error)) std::filesystem::rename(RotatedPath(n), RotatedPath(n + 1), error);
  }
  std::filesystem::rename(file_, RotatedPath(1), error);
  if (error) log::Warning("Analytics file '{}' could not be rotated: {}", file_.string(), error.message());
}

void JsonLinesReportingService::TrackEvent(const std::string& name, const AnalyticsProperties& properties) {
  std::string line = FormatLine(name, properties, clock_ ? clock_() : std::string(), runId_);
  line += '\n';
  if (!Open()) return;
  // With a limit of 1000, 950 bytes and a line of 60 rotate, while a line of 50 still fits. An
  // empty file takes a line of any length, since rotating wouldn't make room.
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    Rotate();
    if (!Open()) return;
  }
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, left);
    // An interrupted write has written nothing, so the same bytes are offered again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (!failureLogged_) log::Warning("Analytics file '{}' cannot be written: {}", file_.string(), std::strerror(errno));
      failureLogged_ = true;
      return;
    }
    data += written;
    left -= static_cast<size_t>(written);
    size_ += static_cast<std::uintmax_t>(written);
  }
}

void JsonLinesReportingService::Flush() {
  if (fd_ >= 0) ::fsync(fd_);
}

}  // namespace platform
