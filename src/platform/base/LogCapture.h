#pragma once
// Captures every log line written while it exists (tests assert the game's own log texts).
#include "platform/base/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::log {

struct CapturedLine {
  Level level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<CapturedLine>& Lines() const;
  // Whether a captured line contains the text (at the given level, or any level).
  bool Contains(std::string_view text) const;
  bool Contains(Level level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace platform::log
