/*
 * Tests the event list and the tracked handles with small local objects. Handlers append to or
 * count in locals captured by reference, so the recorded calls show which handlers ran and in what
 * order, and the tokens returned by Subscribe are used to remove them between or during raises.
 * The handle tests let their targets die at the end of an inner block, then check what the
 * surviving handles read and how they compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace {

using platform::Event;
using platform::EventToken;

TEST(EventTest, HandlersRunInSubscriptionOrderAndTokensUnsubscribe) {
  Event<int> event;
  std::vector<std::string> calls;
  auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Invoke(1);
  event.Unsubscribe(a);
  event.Unsubscribe(a);             // twice: ignored
  event.Unsubscribe(EventToken{});  // empty: ignored
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, RaisingWalksASnapshotWhileHandlersChangeTheList) {
  Event<> event;
  std::vector<std::string> calls;
  // Both tokens are declared before the handlers because the first handler captures them by
  // reference; they hold their real values by the time Invoke runs it.
  EventToken second;
  EventToken self;
  self = event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(self);    // itself
    event.Unsubscribe(second);  // a later one: skipped at once
    event.Subscribe([&] { calls.push_back("newcomer"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Subscribe([&] { calls.push_back("third"); });
  event.Invoke();
  // The newcomer is missing because this raise walks the list as it stood at the start, while a
  // removal takes effect at once.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  event.Invoke();
  // The first handler removed itself, so no further newcomer was added and the list is now third,
  // newcomer.
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "newcomer"}));
}

TEST(EventTest, InvokeLastCallsOnlyTheNewestLiveHandler) {
  Event<> back;
  std::vector<std::string> calls;
  EXPECT_FALSE(back.InvokeLast());
  back.Subscribe([&] { calls.push_back("menu"); });
  auto dialog = back.Subscribe([&] { calls.push_back("dialog"); });
  EXPECT_TRUE(back.InvokeLast());
  back.Unsubscribe(dialog);
  back.InvokeLast();
  EXPECT_EQ(calls, (std::vector<std::string>{"dialog", "menu"}));
}

TEST(HandleTest, HandlesReadEmptyOnceTheTargetIsGoneAndCompareByIdentity) {
  struct Thing : platform::Tracked {
    int value = 3;
  };
  platform::Handle<Thing> a, copy;
  {
    Thing thing;
    a = &thing;
    copy = a;
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(a, copy);
  }
  EXPECT_FALSE(a);
  EXPECT_EQ(a.Get(), nullptr);
  // The cast to void only discards the value; the member access through the dead handle is what
  // throws.
  EXPECT_THROW((void)a->value, std::logic_error);
  EXPECT_EQ(a, copy);  // both name the same, now dead, object
  Thing other;
  EXPECT_FALSE(a == platform::Handle<Thing>(&other));
  EXPECT_TRUE(platform::Handle<Thing>() == nullptr);
}

TEST(EventTest, AThrowingHandlerLeavesTheEventUsable) {
  // Invoke and InvokeLast both: after the throw, a handler removed later really goes (what it
  // holds is let go), and the others still run.
  for (const bool last : {false, true}) {
    Event<> event;
    int calls = 0;
    event.Subscribe([&] { ++calls; });
    auto thrower = event.Subscribe([] { throw std::runtime_error("handler failed"); });
    if (last) {
      EXPECT_THROW(event.InvokeLast(), std::runtime_error);
    } else {
      EXPECT_THROW(event.Invoke(), std::runtime_error);
    }
    event.Unsubscribe(thrower);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto holder = event.Subscribe([held] { ++*held; });
    // Dropping the local reference leaves the handler's capture as the owner, so watch expires
    // only when the event destroys the handler.
    held.reset();
    event.Invoke();
    event.Unsubscribe(holder);
    EXPECT_TRUE(watch.expired()) << (last ? "InvokeLast" : "Invoke") << ": the removed handler is still kept";
    event.Invoke();
    // Invoke runs the counter before the thrower, giving 1 + 2 later raises = 3; InvokeLast
    // reaches only the thrower, giving 0 + 2 = 2.
    EXPECT_EQ(calls, last ? 2 : 3);
  }
}

TEST(HandleTest, DeadHandlesToDifferentObjectsDiffer) {
  struct Thing : platform::Tracked {};
  platform::Handle<Thing> first, second, firstAgain;
  {
    Thing a;
    Thing b;
    first = &a;
    firstAgain = &a;
    second = &b;
  }
  ASSERT_FALSE(first);
  ASSERT_FALSE(second);
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(first == firstAgain);
  EXPECT_FALSE(first == platform::Handle<Thing>()) << "a dead handle is not an empty one";
  EXPECT_TRUE(platform::Handle<Thing>() == platform::Handle<Thing>());
}

}  // namespace
