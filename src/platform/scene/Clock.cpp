/*
 * Turns time source readings into capped, scaled frame time and a number of fixed steps.
 * BeginFrame adds the scaled time to an accumulator; TakeFixedSteps then drains it in whole steps
 * and leaves the remainder for later frames.
 */
#include "platform/scene/Clock.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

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
