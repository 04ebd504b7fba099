#pragma once
// Helpers shared by the progress tests: golden files and configurations of any class name.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro::testing_progress {

inline std::string Golden(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(MOSARO_SOURCE_DIR) / "tests/progress/golden" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden file " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A configuration that calls itself by any class name, as the mode kinds' configurations do.
class NamedModeInfo : public BasicGameModeInfo {
 public:
  NamedModeInfo(std::string className, std::string name) : className_(std::move(className)) {
    SetName(std::move(name));
  }
  const char* TypeName() const override { return className_.c_str(); }

 private:
  std::string className_;
};

// Lowers the file size limit while it lives, so that a write fails part-way (even for root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace Velonti::Mosaro::testing_progress
