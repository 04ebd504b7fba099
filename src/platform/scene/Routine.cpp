/*
 * Runs coroutines as tasks that the frame loop advances in phases. Start takes over the coroutine
 * frame and runs it to its first wait; the awaiter hands that wait to BeginWait, which records its
 * kind and a counter stamp. Each Resume...Waits pass then tests the waiting tasks and resumes
 * those that are ready. Nested routines share their parent's task, whose leaf is the frame to
 * resume next. Finish destroys the frames at once, but the task stays in the list until Compact.
 */
#include "platform/scene/Routine.h"

#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/scene/Clock.h"

namespace platform {
namespace {
// Waits are given in single-precision seconds: 0.2f is a little more than 0.2, and a wait of
// 0.2 s after two frames of 0.1 s must still end.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // Emptying the source leaves each frame with a single owner, so it is destroyed once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Runs when a routine's body has ended. The frame stays suspended here, so Resume can still see
// done() and read the stored error. A nested routine hands control straight to its parent; an
// outermost one returns to the resume() call.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    // Back to the routine that awaited this one.
    if (promise.task) promise.task->leaf = Handle::from_address(promise.continuation.address());
    return promise.continuation;
  }
  return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
  auto task = task_.lock();
  // The weak pointer expires once the task has been dropped. A routine asked to stop counts as
  // ended even while it is still executing.
  return task && !task->finished && !task->stopRequested;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (!task || !task->scheduler) throw std::logic_error("A routine can only wait once it has been started");
  task->scheduler->BeginWait(*task, h, *this);
}

// The child inherits the task and becomes its leaf, so the next Resume enters the child and not
// the parent. Returning its handle starts it immediately.
std::coroutine_handle<> NestedAwaiter::await_suspend(Routine::Handle parent) {
  Routine::Handle child = nested.Get();
  child.promise().task = parent.promise().task;
  child.promise().continuation = parent;
  if (child.promise().task) child.promise().task->leaf = child;
  return child;
}

void NestedAwaiter::await_resume() {
  // An error in a nested routine reappears at the parent's co_await, where it can be caught.
  // Uncaught, it climbs level by level to the root, and Resume logs it.
  if (nested.Valid() && nested.Get().promise().error) std::rethrow_exception(nested.Get().promise().error);
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) throw std::invalid_argument("StartRoutine needs a routine");
  auto task = std::make_shared<RoutineTask>();
  task->scheduler = this;
  task->owner = owner;
  task->root = routine.Release();
  task->leaf = task->root;
  // Must be set before the first Resume, because the first co_await looks up the task through the
  // promise.
  task->root.promise().task = task.get();
  tasks_.push_back(task);
  RoutineHandle handle(task);
  // The routine may already end in here, so the returned handle can refer to a finished task.
  Resume(*task);
  return handle;
}

// Stores what the matching pass needs to end the wait. The stamp comes from the counter of that
// pass: frames, fixed steps or end-of-frame passes. A 0.5 s wait begun at time 10.0 gets resumeAt
// 10.5.
void RoutineScheduler::BeginWait(RoutineTask& task, Routine::Handle leaf, detail::WaitAwaiter& wait) {
  task.leaf = leaf;
  task.kind = wait.kind;
  switch (wait.kind) {
    case WaitKind::Seconds:
      task.resumeAt = clock_.Time() + wait.seconds;
      task.stamp = clock_.FrameCount();
      break;
    case WaitKind::SecondsRealtime:
      task.resumeAt = clock_.UnscaledTime() + wait.seconds;
      task.stamp = clock_.FrameCount();
      break;
    case WaitKind::Until:
      task.predicate = std::move(wait.predicate);
      task.stamp = clock_.FrameCount();
      break;
    case WaitKind::Operation:
      task.operation = std::move(wait.operation);
      task.stamp = clock_.FrameCount();
      break;
    case WaitKind::NextFrame:
      task.stamp = clock_.FrameCount();
      break;
    case WaitKind::FixedStep:
      task.stamp = fixedSteps_;
      break;
    case WaitKind::EndOfFrame:
      task.stamp = endOfFramePasses_;
      break;
    case WaitKind::None:
      break;
  }
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // The old wait is cleared before resuming, since the routine may record its next wait before
  // resume() returns.
  task.kind = WaitKind::None;
  task.predicate = nullptr;
  task.operation.reset();
  // While this is set, Stop and StopAll only leave a request: an executing frame must not be
  // destroyed.
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.root.done()) {
    if (auto error = task.root.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        log::Error("A routine ended with an error: {}", e.what());
      } catch (...) {
        log::Error("A routine ended with an unknown error");
      }
    }
    Finish(task);
  } else if (task.stopRequested) {
    Finish(task);
  }
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.finished) return;
  // Set before the frame is destroyed, so that a destructor of one of its locals calling back into
  // Stop finds the task already finished.
  task.finished = true;
  task.kind = WaitKind::None;
  task.predicate = nullptr;
  task.operation.reset();
  // Destroying the outermost frame destroys the nested routines it awaits too.
  if (task.root) task.root.destroy();
  task.root = {};
  task.leaf = {};
  dirty_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto task = handle.Task();
  if (!task || task->finished) return;
  if (task->running) {
    task->stopRequested = true;  // it stops itself: end it once it yields
  } else {
    Finish(*task);
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.owner != owner || task.finished) continue;
    if (task.running) {
      task.stopRequested = true;
    } else {
      Finish(task);
    }
  }
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& task : tasks_) n += (!task->finished && !task->stopRequested) ? 1 : 0;
  return n;
}

size_t RoutineScheduler::RunningCount(const Component* owner) const {
  size_t n = 0;
  for (const auto& task : tasks_) n += (task->owner == owner && !task->finished && !task->stopRequested) ? 1 : 0;
  return n;
}

template <typename Ready>
void RoutineScheduler::ResumePass(Ready ready) {
  // Routines started during the pass wait for the next one.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    // A resumed routine may start others and make the vector reallocate, so the task is held by
    // its own address, not by a reference into the vector.
    RoutineTask* task = tasks_[i].get();
    if (task->finished || task->running || task->kind == WaitKind::None) continue;
    if (ready(*task)) Resume(*task);
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  const uint64_t frame = clock_.FrameCount();
  const double now = clock_.Time();
  const double unscaledNow = clock_.UnscaledTime();
  ResumePass([&](RoutineTask& task) {
    // A wait never ends in the frame it began in: a zero-second wait begun in frame 5 resumes in
    // frame 6 at the earliest.
    if (task.stamp >= frame) return false;
    switch (task.kind) {
      case WaitKind::NextFrame: return true;
      case WaitKind::Seconds: return now + kTimeTolerance >= task.resumeAt;
      case WaitKind::SecondsRealtime: return unscaledNow + kTimeTolerance >= task.resumeAt;
      // An empty predicate or a null operation counts as fulfilled, so such a wait lasts until the
      // next frame.
      case WaitKind::Until: return !task.predicate || task.predicate();
      case WaitKind::Operation: return !task.operation || task.operation->IsDone();
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeFixedStepWaits() {
  // Counting up first lets earlier waits through and holds back new ones: a wait stamped 7 resumes
  // in step 8, while one begun during step 8 is stamped 8 and resumes in step 9.
  const uint64_t step = ++fixedSteps_;
  ResumePass([&](RoutineTask& task) { return task.kind == WaitKind::FixedStep && task.stamp < step; });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  const uint64_t pass = ++endOfFramePasses_;
  ResumePass([&](RoutineTask& task) { return task.kind == WaitKind::EndOfFrame && task.stamp < pass; });
}

void RoutineScheduler::Compact() {
  if (!dirty_) return;
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
  dirty_ = false;
}

void RoutineScheduler::StopEverything() {
  for (auto& task : tasks_) {
    if (!task->running) Finish(*task);
  }
  Compact();
}

}  // namespace platform
