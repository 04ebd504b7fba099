/*
 * Capturing works by adding a sink to the shared logger's list for as long as the LogCapture
 * lives. Each message that reaches the sink is reduced to one of three levels, counted, and kept
 * as text when it is severe enough. The text queries search the kept lines only, while
 * CountAtLeast reads the counters.
 */
#include "platform/base/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

#include "platform/base/BoundedRecord.h"

namespace platform::log {

// The null mutex means nothing is locked here, so logging and reading a capture have to happen on
// one thread.
class LogCapture::Sink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit Sink(Level keptFrom) : keptFrom_(keptFrom) {}

  std::vector<CapturedLine> lines;
  size_t perLevel[3] = {0, 0, 0};

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    Level level = Level::Info;
    if (msg.level >= spdlog::level::err) {
      level = Level::Error;
    } else if (msg.level == spdlog::level::warn) {
      level = Level::Warning;
    }
    // Counted before the filter: a capture kept from Error still adds a warning to perLevel[1].
    ++perLevel[static_cast<int>(level)];
    if (level < keptFrom_) return;
    AppendBounded(lines, {level, std::string(msg.payload.data(), msg.payload.size())}, kKept);
  }
  void flush_() override {}

 private:
  Level keptFrom_;
};

LogCapture::LogCapture(Level keptFrom) : sink_(std::make_shared<Sink>(keptFrom)) { Logger().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
  auto& sinks = Logger().sinks();
  // The sink is found by its pointer, so overlapping captures can end in any order.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

const std::vector<CapturedLine>& LogCapture::Lines() const { return sink_->lines; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(Level level, std::string_view text) const {
  return std::any_of(sink_->lines.begin(), sink_->lines.end(), [&](const CapturedLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

size_t LogCapture::Count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const CapturedLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

size_t LogCapture::CountAtLeast(Level level) const {
  size_t count = 0;
  // Relies on Level being declared from mild to severe: Warning sums perLevel[1] and perLevel[2].
  for (int at = static_cast<int>(level); at <= static_cast<int>(Level::Error); ++at) count += sink_->perLevel[at];
  return count;
}

void LogCapture::Clear() {
  sink_->lines.clear();
  for (size_t& count : sink_->perLevel) count = 0;
}

}  // namespace platform::log
