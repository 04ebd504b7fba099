#include "platform/scene/Clock.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

const auto programStart = std::chrono::steady_clock::now();

// The process's start in seconds after the system's boot, and the time since the boot, from
// /proc; none where it cannot be read.
std::optional<double> ProcSecondsSinceStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The command name (field 2) is in parentheses and may hold spaces: count from after it.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index != 22) continue;
    const long ticks = sysconf(_SC_CLK_TCK);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0.0;
    if (ticks <= 0 || !(uptimeFile >> uptime)) return std::nullopt;
    const double started = std::stod(field) / static_cast<double>(ticks);
    return uptime >= started ? std::optional<double>(uptime - started) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

double SecondsSinceProcessStart() {
  const double sinceProgram = std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
  try {
    if (const auto since = ProcSecondsSinceStart()) return std::max(*since, sinceProgram);
  } catch (const std::exception&) {
  }
  return sinceProgram;
}

double RealTimeSource::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void Clock::SetFixedDeltaTime(float seconds) {
  // Written as a negation so that NaN is rejected too.
  if (!(seconds > 0.0f)) throw std::invalid_argument("Fixed delta time must be positive");
  fixedDeltaTime_ = seconds;
}

void Clock::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) throw std::invalid_argument("Time scale must not be negative");
  timeScale_ = scale;
}

void Clock::BeginFrame(double sourceDelta, double realTime) {
  const double unscaled = std::clamp(sourceDelta, 0.0, static_cast<double>(kMaximumDeltaTime));
  unscaledDeltaTime_ = static_cast<float>(unscaled);
  deltaTime_ = static_cast<float>(unscaled * timeScale_);
  unscaledTime_ += unscaled;
  time_ += unscaled * timeScale_;
  realTime_ = realTime;
  fixedAccumulator_ += unscaled * timeScale_;
  ++frameCount_;
}

int Clock::TakeFixedSteps() {
  // A tiny tolerance keeps 0.02 s frames from losing a step to rounding.
  const double step = fixedDeltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step && steps < kMaximumFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
  }
  // Drops the backlog after a full batch: at scale 2 a 1/3 s frame owes 0.667 s, 16 steps of 0.02
  // leave 0.347, and 0.02 is kept.
  if (steps == kMaximumFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
  return steps;
}

}  // namespace platform
