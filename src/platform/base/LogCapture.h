#pragma once
// Captures the log lines written while it exists (tests assert the game's own log texts): the
// newest kKept lines at least (a long run keeps no more than twice that), and the number of
// lines of each level, all of them. A capture made with a level keeps only the lines of that
// level or a more severe one, and counts the others: a long run that only asks whether
// something went wrong (the autoplay bot) holds its errors and no more.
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

  explicit LogCapture(Level keptFrom = Level::Info);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The kept lines, oldest first.
  const std::vector<CapturedLine>& Lines() const;
  // Whether a kept line contains the text (at the given level, or any level).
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
