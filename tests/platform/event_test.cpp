/*
 * Checks the calling and removal rules of Event and the lifetime rules of Handle. Handlers append
 * to a list of strings, so one comparison shows both who ran and in what order. The tokens from
 * Subscribe are what later removes a handler, even in the middle of a call.
 */
#include <gtest/gtest.h>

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
  EventToken second;
  EventToken self;
  // The tokens are captured by reference because both get their values only after this lambda has
  // been made.
  self = event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(self);    // itself
    event.Unsubscribe(second);  // a later one: skipped at once
    event.Subscribe([&] { calls.push_back("newcomer"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Subscribe([&] { calls.push_back("third"); });
  event.Invoke();
  // The newcomer joined during the walk, so it has to wait for the next Invoke, where it runs
  // after "third".
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "newcomer"}));
}

TEST(EventTest, InvokeLastCallsOnlyTheNewestLiveHandler) {
  Event<> back;
  std::vector<std::string> calls;
  // With no handler to call, the result is false, so a caller can tell that nobody took the event.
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
  // The target was destroyed at the end of the block. The handle notices this by itself, and using
  // the arrow now throws instead of reading dead memory.
  EXPECT_FALSE(a);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_THROW((void)a->value, std::logic_error);
  EXPECT_EQ(a, copy);  // both name the same, now dead, object
  Thing other;
  // The new object may sit at the address of the dead one, so equality must rest on identity and
  // not on the address.
  EXPECT_FALSE(a == platform::Handle<Thing>(&other));
  EXPECT_TRUE(platform::Handle<Thing>() == nullptr);
}

}  // namespace
