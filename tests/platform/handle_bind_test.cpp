/*
 * Checks callables made by Bind from an object and a member function, and the identity of handles.
 * Each test owns its object through a unique_ptr, so reset marks the exact moment of death, after
 * which the callable is run again or the old handle is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/Handle.h"

namespace {

class Counter : public platform::Tracked {
 public:
  void Add(int n) { total += n; }
  int Twice(int n) const { return 2 * n; }
  virtual std::string Name() const { return "counter"; }
  int total = 0;
};

class NamedCounter : public Counter {
 public:
  std::string Name() const override { return "named"; }
};

TEST(HandleBindTest, ABoundMethodRunsWhileItsObjectLivesAndDoesNothingAfter) {
  auto counter = std::make_unique<Counter>();
  auto add = platform::Bind(counter.get(), &Counter::Add);
  // Bind takes a handle as well as a raw pointer, and a const method as well as a mutating one.
  auto twice = platform::Bind(platform::Handle<Counter>(*counter), &Counter::Twice);
  add(3);
  add(4);
  EXPECT_EQ(counter->total, 7);
  EXPECT_EQ(twice(5), 10);
  counter.reset();
  add(1);  // nothing to reach: no crash, no effect
  EXPECT_EQ(twice(5), 0) << "a gone object's method gives a default result";
}

TEST(HandleBindTest, ABaseMethodThroughADerivedHandleDispatchesVirtually) {
  auto named = std::make_unique<NamedCounter>();
  auto name = platform::Bind(platform::Handle<NamedCounter>(*named), &Counter::Name);
  EXPECT_EQ(name(), "named");
  named.reset();
  // The default result for a string return type is the empty string.
  EXPECT_EQ(name(), "");
}

TEST(HandleBindTest, HandlesToTwoObjectsDifferEvenWhenTheSecondTakesTheFirstsPlace) {
  // Identity by handle: an object made where a dead one stood is not the dead one.
  auto first = std::make_unique<Counter>();
  const platform::Handle<Counter> old(*first);
  first.reset();
  // The allocator may hand out the same address again, so comparing addresses alone could make
  // these two handles equal.
  auto second = std::make_unique<Counter>();
  const platform::Handle<Counter> now(*second);
  EXPECT_FALSE(old == now);
  EXPECT_TRUE(now == platform::Handle<Counter>(*second));
}

}  // namespace
