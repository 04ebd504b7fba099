#pragma once
// Captures the log lines written while it exists (tests assert the game's own log texts): the
// newest kKept lines at least (a long run keeps no more than twice that), and the number of
// lines of each level, all of them.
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
  static constexpr size_t kKept = 10000;

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<CapturedLine>& Lines() const;
  // Whether a captured line contains the text (at the given level, or any level).
  bool Contains(std::string_view text) const;
  bool Contains(Level level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  // Lines of this level or a more severe one written since the start (or the last Clear).
  size_t CountAtLeast(Level level) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace platform::log
