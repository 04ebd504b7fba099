// Counts heap allocations with a replaced global operator new, to check that a frame in which
// nothing changes allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/EngineFixture.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements below allocate with malloc and free with free; the compiler cannot tell that
// the operator new it sees inlined at a call site is this one and warns about a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The library's temporary buffers (sorting) use the forms that do not throw: they must come from
// the same allocator as the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Spinner : platform::Component {
  float angle = 0;
  platform::Event<float> Turned;
  void OnUpdate() override {
    angle += Object().Graph().GetClock().DeltaTime();
    Object().SetLocalEulerAngles({0, angle, 0});
    Turned.Invoke(angle);
  }
  void OnLateUpdate() override { (void)Object().Position(); }
};

class FrameAllocationTest : public testsupport::EngineTest {};

TEST_F(FrameAllocationTest, AFrameInWhichNothingChangesAllocatesNothing) {
  for (int i = 0; i < 200; ++i) {
    auto& root = World().CreateObject("spinner");
    auto& spinner = World().CreateObject("child", &root).AddComponent<Spinner>();
    float seen = 0;
    spinner.Turned.Subscribe([seen](float a) mutable { seen = a; });
    spinner.StartRoutine([]() -> platform::Routine {
      for (;;) {
        co_await platform::NextFrame{};
        co_await platform::WaitSeconds{0.5f};
        co_await platform::FixedStep{};
        co_await platform::EndOfFrame{};
      }
    }());
  }
  Step(3);  // starts and the first waits happen here
  const long before = allocations.load();
  Step(120, 1.0 / 30.0);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(Engine().Routines().RunningCount(), 200u);
}

}  // namespace
