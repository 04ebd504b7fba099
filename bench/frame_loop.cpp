// The cost of the frame loop per component and per waiting routine, next to a reference: the
// plainest possible loop of virtual per-frame calls over a vector, and a plain list of waiting
// timers checked every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "platform/scene/Engine.h"

namespace {

// Both the population of each benchmark here and the divisor of its per-item counter, so the
// engine figures and the reference figures compare directly.
constexpr int kCount = 10000;

// Does the least work a component can do in a frame. The routine benchmarks also use a single one
// as host, so their frames include just one such update beside the 10,000 routines.
struct Counter : platform::Component {
  long ticks = 0;
  void OnUpdate() override { ++ticks; }
};

// The engine is handed ownership of the clock, so the pointer written to source is good only while
// the returned engine lives.
std::unique_ptr<platform::Engine> MakeEngine(platform::ManualTimeSource*& source) { return bench::MakeEngine(&source); }

void BM_FrameWithComponents(benchmark::State& state) {
  platform::ManualTimeSource* source = nullptr;
  auto engine = MakeEngine(source);
  for (int i = 0; i < kCount; ++i) engine->World().CreateObject("o").AddComponent<Counter>();
  // One frame runs before timing starts, so whatever the engine does once for newly added
  // components stays out of the measurement.
  source->Advance(1.0 / 60);
  engine->Frame();
  for (auto _ : state) {
    // The manual clock moves only when told, so each frame sees a step of 1/60 s however long it
    // really took.
    source->Advance(1.0 / 60);
    engine->Frame();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  // Rate plus invert gives elapsed time divided by iterations times kCount, in seconds: a frame of
  // 50 microseconds over 10,000 components is 5e-9, shown as 5n.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Unit(benchmark::kMicrosecond);

struct Updatable {
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};
struct PlainCounter : Updatable {
  long ticks = 0;
  void Update() override { ++ticks; }
};

void BM_ReferenceVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& item : items) item->Update();
    // Makes the compiler treat the tick counts as read, so it cannot fold the increments of
    // several passes into one.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceVirtualLoop)->Unit(benchmark::kMicrosecond);

// The coroutine holds on to the reference, not a copy, so the counter must outlive the last
// resumption.
platform::Routine Waiter(long& resumed) {
  for (;;) {
    co_await platform::NextFrame{};
    ++resumed;
  }
}

platform::Routine Sleeper() {
  // At 1/60 s a frame, this wait takes about 60 million frames to fall due.
  for (;;) co_await platform::WaitSeconds{1e6f};
}

// Routines resumed every frame.
void BM_FrameWithResumingRoutines(benchmark::State& state) {
  platform::ManualTimeSource* source = nullptr;
  auto engine = MakeEngine(source);
  auto& host = engine->World().CreateObject("host").AddComponent<Counter>();
  long resumed = 0;
  for (int i = 0; i < kCount; ++i) host.StartRoutine(Waiter(resumed));
  for (auto _ : state) {
    source->Advance(1.0 / 60);
    engine->Frame();
  }
  benchmark::DoNotOptimize(resumed);
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithResumingRoutines)->Unit(benchmark::kMicrosecond);

// Routines that wait on and are only checked.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  platform::ManualTimeSource* source = nullptr;
  auto engine = MakeEngine(source);
  auto& host = engine->World().CreateObject("host").AddComponent<Counter>();
  for (int i = 0; i < kCount; ++i) host.StartRoutine(Sleeper());
  for (auto _ : state) {
    source->Advance(1.0 / 60);
    engine->Frame();
  }
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_ReferenceTimerList(benchmark::State& state) {
  // The same due time as Sleeper, so the comparison below stays false and only the check is
  // measured.
  std::vector<double> due(kCount, 1e6);
  double now = 0;
  long fired = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    for (double d : due) fired += now >= d ? 1 : 0;
    benchmark::DoNotOptimize(fired);
  }
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceTimerList)->Unit(benchmark::kMicrosecond);

}  // namespace
