#pragma once
// The frame clock: frame time (scaled and unscaled), fixed steps, time since the scene was
// loaded and real time. Its source is the wall clock in the game and a manual clock in tests
// and bots, so a test can step frames of an exact length.
#include <chrono>
#include <cstdint>

namespace platform {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Seconds since an arbitrary, fixed origin.
  virtual double Now() const = 0;
};

class RealTimeSource final : public TimeSource {
 public:
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// Wall-clock seconds since this process started (read from the system; failing that, since the
// program's own code first ran).
double SecondsSinceProcessStart();

class ManualTimeSource final : public TimeSource {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

class Clock {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  static constexpr int kMaximumFixedStepsPerFrame = 16;

  // Scaled time of this frame (the fixed step length while fixed steps run).
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since the engine started.
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Seconds of the time source since the engine started, untouched by scaling or frame caps.
  double RealTime() const { return realTime_; }
  float TimeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  // Engine side.
  void BeginFrame(double sourceDelta, double realTime);
  // How many fixed steps this frame owes (consumes them from the accumulator).
  int TakeFixedSteps();
  void SetInFixedStep(bool value) { inFixedStep_ = value; }
  void MarkLevelLoaded() { levelLoadTime_ = time_; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  float timeScale_ = 1.0f;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
