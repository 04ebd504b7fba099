// Desktop notifications without a notification service to reach: nothing is shown, nothing
// fails, and the reason is said once at information level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/notify/DesktopPushService.h"
#include "platform/base/LogCapture.h"
#include "support/EngineFixture.h"

namespace {

// Sets (or, with nullopt, removes) an environment variable for the object's lifetime.
class ScopedNotifyEnv {
 public:
  ScopedNotifyEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the change, because setenv or unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left as an empty string, which a
  // reader could tell apart.
  ~ScopedNotifyEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedNotifyEnv(const ScopedNotifyEnv&) = delete;
  ScopedNotifyEnv& operator=(const ScopedNotifyEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopNotificationsTest, WithoutANotificationServiceNothingIsShownAndTheReasonIsSaidOnce) {
  testsupport::TempDir runtime;  // a runtime folder without a bus socket
  struct Case {
    const char* name;
    std::optional<std::string> busAddress;
  };
  const Case cases[] = {
      {"no session bus at all", std::nullopt},
      {"a bus address nobody listens on", "unix:path=" + (runtime.Path() / "nobody-here").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedNotifyEnv address("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
    // Pointing this at an empty folder keeps the real session bus of the machine running the test
    // out of reach.
    ScopedNotifyEnv folder("XDG_RUNTIME_DIR", runtime.Path().string());
    // Only tells whether an address is set: the second case expects true although nobody listens
    // there.
    EXPECT_EQ(platform::DesktopPushService::SessionBusAddressKnown(), c.busAddress.has_value());
    platform::log::LogCapture log;
    {
      // The inner scope destroys the service before the log is counted, so messages from its
      // destructor count too.
      platform::DesktopPushService service("Mosaro test", "");
      for (int i = 0; i < 3; ++i) {
        service.ShowLocalNotification("New daily challenges", "Today's challenges are ready.");
        service.Flush();
        service.Poll();
      }
      EXPECT_EQ(service.Shown(), 0);
    }
    EXPECT_EQ(log.Count("Desktop notifications are not available"), 1u);
    EXPECT_EQ(log.CountAtLeast(platform::log::Level::Warning), 0u);
  }
}

TEST(DesktopNotificationsTest, TheDesktopAsksNothingBeyondTheGamesQuestion) {
  platform::DesktopPushService service("Mosaro test", "");
  std::optional<bool> answer;
  // The callback must run before this call returns, or answer is still empty at the check.
  service.PromptForPermission([&](bool granted) { answer = granted; });
  EXPECT_EQ(answer, true);
}

}  // namespace
