#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine's frame loop.
//
//   Routine Blink(SceneObject& light) {
//     for (;;) {
//       light.SetActive(!light.ActiveSelf());
//       co_await WaitSeconds{0.5f};
//     }
//   }
//   component.StartRoutine(Blink(obj));
//
// A routine runs synchronously up to its first wait when it is started. It ends when it returns,
// when its owner calls StopAllRoutines (or StopRoutine), when the owner's object is deactivated
// and when the owner is destroyed. Awaiting another Routine runs it as a nested step of the same
// routine; an exception escaping a routine is logged and ends that routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Clock;
struct RoutineTask;
class RoutineScheduler;
namespace detail {
struct WaitAwaiter;
}

// Wait for this many seconds of scaled game time.
struct WaitSeconds {
  float seconds;
};
// Wait for this many seconds of unscaled time.
struct WaitSecondsRealtime {
  float seconds;
};
// Resume in the next frame, after the per-frame hooks.
struct NextFrame {};
// Resume after the frame has been rendered.
struct EndOfFrame {};
// Resume after the next fixed simulation step.
struct FixedStep {};
// Resume in the first later frame in which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
};

// Something that finishes over several frames (a scene load, a web request).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};
// Awaiting an operation resumes the routine in the first later frame in which it is done.
struct WaitFor {
  std::shared_ptr<AsyncOperation> operation;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, Operation, FixedStep, EndOfFrame };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // The waits a routine may co_await.
    auto await_transform(WaitSeconds w);
    auto await_transform(WaitSecondsRealtime w);
    auto await_transform(NextFrame);
    auto await_transform(EndOfFrame);
    auto await_transform(FixedStep);
    auto await_transform(WaitUntil w);
    auto await_transform(WaitFor w);
    auto await_transform(std::shared_ptr<AsyncOperation> op);
    auto await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }
  Handle Get() const { return handle_; }

 private:
  Handle handle_;
};

// What the scheduler keeps of a running routine.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost nested routine, the one that waits
  WaitKind kind = WaitKind::None;
  uint64_t stamp = 0;    // the frame, fixed step or end-of-frame pass in which it began waiting
  double resumeAt = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

// A reference to a started routine, for StopRoutine and IsRunning.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
  bool IsRunning() const;
  std::shared_ptr<RoutineTask> Task() const { return task_.lock(); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  size_t RunningCount() const;
  size_t RunningCount(const Component* owner) const;

  // Frame loop phases.
  void ResumeFrameWaits();  // next frame, seconds, predicates, operations
  void ResumeFixedStepWaits();
  void ResumeEndOfFrameWaits();
  void Compact();
  void StopEverything();

  // Called by the awaiters when a routine begins to wait.
  void BeginWait(RoutineTask& task, Routine::Handle leaf, detail::WaitAwaiter& wait);
  const Clock& GetClock() const { return clock_; }

 private:
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  template <typename Ready>
  void ResumePass(Ready ready);

  const Clock& clock_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  uint64_t fixedSteps_ = 0;
  uint64_t endOfFramePasses_ = 0;
  bool dirty_ = false;
};

namespace detail {

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0.0f;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct NestedAwaiter {
  Routine nested;
  bool await_ready() const noexcept { return !nested.Valid(); }
  std::coroutine_handle<> await_suspend(Routine::Handle parent);
  void await_resume();
};

}  // namespace detail

inline auto Routine::promise_type::await_transform(WaitSeconds w) {
  return detail::WaitAwaiter{WaitKind::Seconds, w.seconds, {}, {}};
}
inline auto Routine::promise_type::await_transform(WaitSecondsRealtime w) {
  return detail::WaitAwaiter{WaitKind::SecondsRealtime, w.seconds, {}, {}};
}
inline auto Routine::promise_type::await_transform(NextFrame) { return detail::WaitAwaiter{WaitKind::NextFrame, 0.0f, {}, {}}; }
inline auto Routine::promise_type::await_transform(EndOfFrame) { return detail::WaitAwaiter{WaitKind::EndOfFrame, 0.0f, {}, {}}; }
inline auto Routine::promise_type::await_transform(FixedStep) { return detail::WaitAwaiter{WaitKind::FixedStep, 0.0f, {}, {}}; }
inline auto Routine::promise_type::await_transform(WaitUntil w) {
  return detail::WaitAwaiter{WaitKind::Until, 0.0f, std::move(w.predicate), {}};
}
inline auto Routine::promise_type::await_transform(WaitFor w) {
  return detail::WaitAwaiter{WaitKind::Operation, 0.0f, {}, std::move(w.operation)};
}
inline auto Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
  return detail::WaitAwaiter{WaitKind::Operation, 0.0f, {}, std::move(op)};
}
inline auto Routine::promise_type::await_transform(Routine&& nested) {
  return detail::NestedAwaiter{std::move(nested)};
}

}  // namespace platform
