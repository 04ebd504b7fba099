// The push service: registration without asking, the game's permission question answered once
// and kept, and the notification of a new day that begins while the game is in the background.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/sdk/Push.h"
#include "services/Push/PushNotificationsController.h"
#include "support/EngineFixture.h"

namespace {

using PushController = Velonti::Mosaro::PushNotificationsController;
using PushDay = platform::DeviceInfo::LocalDay;

// Each test begins on 31 December 2026 with a recording provider in place. The date is pinned so
// that a real midnight during a run cannot count as a new day, and the test keeps its own share of
// the provider to read what reached it.
class PushTest : public testsupport::EngineTest {
 protected:
  PushTest() {
    platform::DeviceInfo::Current().SetTodayOverride(PushDay{2026, 12, 31});
    push = std::make_shared<platform::RecordingPushService>();
    PushController::UseProvider(push);
  }
  ~PushTest() override {
    // Both settings are made through static access points and not through this test's engine, so
    // they are taken back here for the tests that follow.
    PushController::UseProvider(nullptr);
    platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
  }

  PushController& Controller() { return PushController::Instance(World()); }
  void SetToday(PushDay day) { platform::DeviceInfo::Current().SetTodayOverride(day); }
  // The answer's own log line, exactly.
  bool Logged(const std::string& text) const {
    // Compares whole lines, since the answer is logged as the bare word True or False, which a
    // search for part of a line could also find inside a longer message.
    for (const platform::log::CapturedLine& line : log.Lines()) {
      if (line.text == text) return true;
    }
    return false;
  }
  bool Prompted() const {
    for (const std::string& request : push->Requests()) {
      if (request == "PromptForPermission") return true;
    }
    return false;
  }

  std::shared_ptr<platform::RecordingPushService> push;
};

TEST_F(PushTest, RegistrationAsksNothingUntilTheGamesQuestionIsAnswered) {
  Controller();
  Step();
  ASSERT_TRUE(push->Registered());
  EXPECT_EQ(push->Requests().back(), "ForegroundDisplay SystemNotification");
  EXPECT_FALSE(Prompted());
  EXPECT_TRUE(PushController::ShouldAskPermission(Engine().Prefs()));
  EXPECT_FALSE(PushController::NotificationsAllowed(Engine().Prefs()));
}

TEST_F(PushTest, TheAnswerIsKeptAndLoggedWhateverSaysNo) {
  struct Case {
    const char* name;
    bool player;    // the answer to the game's question
    bool provider;  // the answer to the provider's own request (asked only after a yes)
    // The number expected in the preferences: 1 only when both the player and the provider say
    // yes, otherwise 0.
    int kept;
  };
  const Case cases[] = {
      {"yes, and the system allows it", true, true, 1},
      {"yes, but the system does not", true, false, 0},
      {"no", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine with empty in-memory preferences, so the answer kept by the case before does
    // not count as this one's.
    Restart();
    // A new provider as well: the first case's prompt would stay in the old request list and make
    // Prompted() true for the plain "no".
    push = std::make_shared<platform::RecordingPushService>();
    push->SetPermissionAnswer(c.provider);
    PushController::UseProvider(push);
    log.Clear();
    Controller().AnswerPermissionQuestion(c.player);
    EXPECT_EQ(Prompted(), c.player);
    // The default of -1 tells an answer that was never stored from a stored 0.
    EXPECT_EQ(Engine().Prefs().GetInt(PushController::kPermissionAnswerKey, -1), c.kept);
    EXPECT_FALSE(PushController::ShouldAskPermission(Engine().Prefs()));
    EXPECT_EQ(PushController::NotificationsAllowed(Engine().Prefs()), c.kept == 1);
    EXPECT_TRUE(Logged(c.kept == 1 ? "True" : "False"));
    EXPECT_FALSE(Logged(c.kept == 1 ? "False" : "True"));
  }
}

TEST_F(PushTest, TheAnswerSurvivesARestart) {
  // The fixture's constructor makes an engine with in-memory preferences, so the test first moves
  // to preferences on file; only those outlive the second Restart.
  Restart(/*inMemoryPreferences=*/false);
  PushController::UseProvider(push);
  push->SetPermissionAnswer(true);
  Controller().AnswerPermissionQuestion(true);
  Restart(/*inMemoryPreferences=*/false);
  EXPECT_FALSE(PushController::ShouldAskPermission(Engine().Prefs()));
  EXPECT_TRUE(PushController::NotificationsAllowed(Engine().Prefs()));
}

TEST_F(PushTest, ANewDayInTheBackgroundBringsOneNotificationWhenAllowed) {
  struct Case {
    const char* name;
    std::optional<bool> answer;  // none: not asked yet
    bool background;
    bool newDay;
    size_t notifications;
  };
  const Case cases[] = {
      {"allowed, in the background, a new day", true, true, true, 1},
      {"allowed, in front", true, false, true, 0},
      {"allowed, in the background, the same day", true, true, false, 0},
      {"refused", false, true, true, 0},
      {"not asked yet", std::nullopt, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SetToday({2026, 12, 31});
    push = std::make_shared<platform::RecordingPushService>();
    push->SetPermissionAnswer(true);
    PushController::UseProvider(push);
    Controller();
    Step();
    if (c.answer) Controller().AnswerPermissionQuestion(*c.answer);
    // The pause comes while it is still the old day, and three frames pass before the date
    // changes, so the day really begins in the background.
    Engine().NotifyApplicationPause(c.background);
    Step(3);
    if (c.newDay) SetToday({2027, 1, 1});
    Step(3);
    EXPECT_EQ(push->Notifications().size(), c.notifications);
  }
}

TEST_F(PushTest, EachNewDayIsToldOnceAndComingBackInFrontStopsIt) {
  push->SetPermissionAnswer(true);
  Controller().AnswerPermissionQuestion(true);
  Engine().NotifyApplicationPause(true);
  Step();
  SetToday({2027, 1, 1});
  // Ten frames on the same new day: one notification for the day leaves the count at 1, one for
  // each frame would raise it to 10.
  Step(10);
  EXPECT_EQ(push->Notifications().size(), 1u);
  SetToday({2027, 1, 2});
  Step(10);
  EXPECT_EQ(push->Notifications().size(), 2u);
  // Back in front: the next day's challenges are seen in the menu.
  Engine().NotifyApplicationPause(false);
  SetToday({2027, 1, 3});
  Step(10);
  EXPECT_EQ(push->Notifications().size(), 2u);
  // A day the game spent in front is not told later on.
  Engine().NotifyApplicationPause(true);
  // The date has been 3 January since the game was in front, so going back to the background on
  // that day must leave the total at 2.
  Step(10);
  EXPECT_EQ(push->Notifications().size(), 2u);
}

}  // namespace
