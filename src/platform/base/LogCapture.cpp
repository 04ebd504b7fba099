/*
 * Records log lines by attaching an extra sink to the shared logger for as long as the capture
 * object lives; the queries then search the recorded lines.
 */
#include "platform/base/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace platform::log {

// The null mutex does no locking, so logging and reading the lines must stay on one thread.
class LogCapture::Sink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  std::vector<CapturedLine> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    Level level = Level::Info;
    if (msg.level >= spdlog::level::err) {
      level = Level::Error;
    } else if (msg.level == spdlog::level::warn) {
      level = Level::Warning;
    }
    // The payload is only a view of the message's text, so it is copied to outlive the call.
    lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Logger().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
  auto& sinks = Logger().sinks();
  // Matches this capture's own sink by pointer, so the console and other captures stay attached.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

const std::vector<CapturedLine>& LogCapture::Lines() const { return sink_->lines; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(Level level, std::string_view text) const {
  return std::any_of(sink_->lines.begin(), sink_->lines.end(), [&](const CapturedLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t LogCapture::Count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const CapturedLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

void LogCapture::Clear() { sink_->lines.clear(); }

}  // namespace platform::log
