// The game screen during and after play: which added time shows a label, the win and time-up
// sequences with their labels and sounds, playing again with and without the time-in-a-bottle
// offer, and the reward offer holding back the background pause while it is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameTimer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/Push.h"
#include "platform/audio/Audio.h"
#include "services/Audio/SoundManager.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Push/PushNotificationsController.h"
#include "support/GameHarness.h"
#include "ui/CongratulationsLabel.h"
#include "ui/GameOverView.h"
#include "ui/GameView.h"
#include "ui/PauseDialog.h"
#include "ui/PushPermissionQuestion.h"
#include "ui/RewardForAdDialogView.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TimeBonusLabel.h"
#include "ui/TimeInBottleDialogView.h"
#include "ui/TimerComponent.h"
#include "ui/TimesUpLabel.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace {

namespace GVF = Velonti::Mosaro;
namespace GVFUI = Velonti::Mosaro::UI;
using GameViewFlowLines = std::vector<std::string>;

// Plays a real game up to its first puzzle and gives the tests the tools to end it and look at the
// screen. OpenAndPlay begins a case and CloseScene ends it, so one test can run several games in
// turn.
class GameViewFlowTest : public testsupport::GameHarness {
 protected:
  GameViewFlowTest() {
    viewstest::CopyDialogContent(ContentDir());
    viewstest::RegisterDialogTypes(Engine());
    auto clip = [](const char* name) { return std::make_shared<platform::AudioClip>(name); };
    // The short names are what the sound record reports. ScreenSounds looks for the same four
    // words, so a change here needs the same change there.
    commonClips->GameWinMusic.Set(clip("winmusic"));
    commonClips->GameWinFireworks.Set(clip("fireworks"));
    commonClips->GameOverScreen.Set(clip("gameover"));
    commonClips->TimeInABottle.Set(clip("bottle"));
  }

  // The canvas with the game's own screen layout, then the game scene, played up to its
  // first puzzle.
  void OpenAndPlay(GVF::BasicGameModeInfo& info) {
    // The screen is created and subscribed to before the scene is built, so the view is already
    // there when the game starts.
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate("UI/GameScreen");
    ASSERT_NE(screen, nullptr);
    view = screen->Instantiate(World(), &canvas.Object()).GetComponent<GVFUI::GameView>();
    ASSERT_NE(view, nullptr);
    // Leaving is replaced by a handler that does nothing, so no button can change the scene during
    // a test.
    view->LeaveScene = [](const GVF::TransitionInfoPtr&) {};
    // Notes the moment the game-over view appears; tests wait for this value to turn zero or more.
    view->OnGameOverViewShown.Subscribe([this](const std::shared_ptr<GVF::GameOverInfo>&) { viewShownAt = Now(); });
    BuildScene(&info);
    ASSERT_TRUE(RunUntilLevelStarted());
    ASSERT_TRUE(controller->GameStarted);
    // Throws away what the start of the game recorded, so the tests hear and see only what they
    // cause themselves.
    TakeSounds();
    TakeEvents();
  }
  // Has to run between cases. The old view pointer is dropped with its object, and the time goes
  // back to -1; otherwise the next wait for a game-over view would end at once on the old value.
  void CloseScene() {
    World().DestroyEverything();
    Step();
    view = nullptr;
    viewShownAt = -1.0f;
  }

  float Now() { return Time().Time(); }
  void RunFor(float seconds) {
    // The end is fixed first, then frames run until the clock reaches it. Time moves in whole
    // frames, so the wait can run up to one frame over.
    const float until = Now() + seconds;
    RunUntil([&] { return Now() >= until; });
  }
  void Click(const platform::SceneObject& object) {
    // The click goes through the input system at the object's centre on the next frame, and two
    // frames are stepped so that it is delivered before the caller looks at the result.
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(object));
    Step(2);
  }
  // Returns the first modal view of the wanted type that is visible, or null. Asking for a base
  // type finds its derived views as well. An entry whose view is gone gives a null pointer, which
  // the cast passes on and the condition skips.
  template <typename T>
  T* OpenModal() {
    for (const auto& modal : GVFUI::UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<T*>(modal.Get()); found && found->IsVisible()) return found;
    }
    return nullptr;
  }
  // The screen's own sounds among what was played since the last call.
  GameViewFlowLines ScreenSounds() {
    GameViewFlowLines screenSounds;
    // Taking the sounds empties the harness's record, and those not named here are dropped for
    // good. Two calls in a row therefore never return the same sound twice.
    for (const std::string& played : TakeSounds()) {
      if (played == "winmusic" || played == "fireworks" || played == "gameover" || played == "bottle") {
        screenSounds.push_back(played);
      }
    }
    return screenSounds;
  }
  // Compares whole lines, so an event recorded with further text after its name would not match.
  bool Has(const std::string& event) const {
    for (const std::string& line : events) {
      if (line == event) return true;
    }
    return false;
  }

  GVFUI::GameView* view = nullptr;
  // Game time at which the game-over view appeared; negative as long as it has not.
  float viewShownAt = -1.0f;
};

TEST_F(GameViewFlowTest, OnlyAddedTimeOfASecondOrMoreShowsTheTimeLabelWithItsReason) {
  struct Case {
    float seconds;
    const char* reason;
    bool shown;
  };
  // The limit is one second, inclusive: 0.99 is ignored and 1.0 is shown. Bonus and level reasons
  // stand on both sides of it, so the length alone decides, whatever the reason.
  const Case cases[] = {
      {0.5f, GVF::GameTimer::TIME_ADD_REASON_BONUS, false},
      {0.99f, GVF::GameTimer::TIME_ADD_REASON_LEVEL_PASSED, false},
      {1.0f, GVF::GameTimer::TIME_ADD_REASON_BONUS, true},
      {75.0f, GVF::GameTimer::TIME_ADD_REASON_LEVEL_PASSED, true},
      {20.0f, GVF::GameTimer::TIME_ADD_REASON_AD, true},
  };
  OpenAndPlay(Configuration("TimedBonus", {{"TimerEnabled", true}, {"TimeLimit", 100}}));
  ASSERT_NE(view->TimerComponent.Get(), nullptr);
  GVFUI::TimeBonusLabel* label = view->TimerComponent->_timeBonusLabel.Get();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->_valueText && label->_titleText);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s " << c.reason);
    // A marker replaces the text of the case before. Without it, a label that was left alone could
    // not be told from one that was written again with the same words.
    label->_valueText->SetText("unchanged");
    label->_titleText->SetText("unchanged");
    // The texts are read without a frame in between, so the label has to follow the timer's event
    // directly.
    Mode().Timer->AddTime(c.seconds, c.reason);
    EXPECT_EQ(label->_valueText->Text(), c.shown ? GVFUI::TimeBonusLabel::FormatBonus(c.seconds) : "unchanged");
    EXPECT_EQ(label->_titleText->Text(), c.shown ? GVFUI::TimeBonusLabel::TitleFor(c.reason) : "unchanged");
  }
}

TEST_F(GameViewFlowTest, TheOutcomeChoosesTheWinOrTimeUpSequenceWithItsLabelAndSounds) {
  struct Case {
    const char* name;
    bool timer;
    bool success;
    bool winLabel;
    bool timesUpLabel;
    GameViewFlowLines early;  // heard by 0.35 s after the result
  };
  // A win looks and sounds the same with or without a clock. A loss depends on the clock: with one
  // the time-up label comes first, and without one there is no label, so the game-over sound is
  // already heard early.
  const Case cases[] = {
      {"won", false, true, true, false, {"winmusic", "fireworks"}},
      {"won on a clock", true, true, true, false, {"winmusic", "fireworks"}},
      {"lost on time", true, false, false, true, {}},
      {"lost without clock", false, false, false, false, {"gameover"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a configuration name of its own for each case, such as "OutcomeTimedWon" for the win
    // on a clock.
    OpenAndPlay(Configuration(std::string("Outcome") + (c.timer ? "Timed" : "") + (c.success ? "Won" : "Lost"),
                              {{"TimerEnabled", c.timer}, {"TimeLimit", 100}}));
    Mode().RaiseOnGameOver(c.success);
    RunFor(0.2f);
    EXPECT_EQ(World().FindObjectOfType<GVFUI::CongratulationsLabel>(), nullptr) << "nothing before 0.3 s";
    EXPECT_EQ(World().FindObjectOfType<GVFUI::TimesUpLabel>(), nullptr);
    // Together with the 0.2 seconds before, this reaches about 0.35 seconds, just past the 0.3
    // after which the labels may appear.
    RunFor(0.15f);
    auto* win = World().FindObjectOfType<GVFUI::CongratulationsLabel>();
    auto* timesUp = World().FindObjectOfType<GVFUI::TimesUpLabel>();
    EXPECT_EQ(win != nullptr, c.winLabel);
    EXPECT_EQ(timesUp != nullptr, c.timesUpLabel);
    if (win) {
      EXPECT_EQ(win->Object().Parent(), &view->Object());
    }
    if (timesUp) {
      EXPECT_EQ(timesUp->Object().Parent(), &view->Object());
    }
    // The early sounds are taken before the long wait. The later ones are added behind them, so
    // the list keeps the order in which they were heard.
    GameViewFlowLines heard = ScreenSounds();
    EXPECT_EQ(heard, c.early);
    ASSERT_TRUE(RunUntil([&] { return viewShownAt >= 0.0f; }, 600));
    Step();
    for (const std::string& later : ScreenSounds()) heard.push_back(later);
    GameViewFlowLines expected = c.early;
    // Adds the closing sound unless it came early. The win expects "winmusic", "fireworks",
    // "gameover"; the loss without a clock already has its "gameover", and a second one would
    // fail.
    if (expected.empty() || expected.back() != "gameover") expected.push_back("gameover");
    EXPECT_EQ(heard, expected) << "the game-over view's sound comes last, once";
    CloseScene();
  }
}

TEST_F(GameViewFlowTest, TheTimeUpLabelIsDestroyedThreeSecondsAfterItAppears) {
  OpenAndPlay(Configuration("TimesUp", {{"TimerEnabled", true}, {"TimeLimit", 100}}));
  const float over = Now();
  Mode().RaiseOnGameOver(false);
  ASSERT_TRUE(RunUntil([&] { return World().FindObjectOfType<GVFUI::TimesUpLabel>() != nullptr; }, 120));
  const float shownAt = Now();
  // The label is noticed only at the end of a frame, so the delay may be off by a few frames; two
  // and a half are allowed.
  EXPECT_NEAR(shownAt - over, GVFUI::GameView::kGameOverDelay, 2.5 * kFrame);
  // A handle and not a pointer, since the object is expected to be destroyed and the handle then
  // reads as null.
  platform::ObjectHandle label = &World().FindObjectOfType<GVFUI::TimesUpLabel>()->Object();
  RunFor(GVFUI::GameView::kTimesUpSeconds - 0.1f);
  EXPECT_NE(label.Get(), nullptr) << "still up just before the three seconds";
  // The time is still at its negative start value, so the game-over view has not come up together
  // with the label.
  EXPECT_LT(viewShownAt, 0.0f);
  // From 0.1 seconds before the end to about 0.05 after it, so the label has to go within this
  // short span.
  RunFor(0.15f);
  EXPECT_EQ(label.Get(), nullptr);
  EXPECT_GE(viewShownAt, 0.0f) << "the game-over view follows the label";
}

TEST_F(GameViewFlowTest, PlayAgainRestartsAtOnceOrAfterTheTimeOfferWhateverTheAnswer) {
  struct Case {
    const char* name;
    bool offer;        // the mode has TimeInABottleEnabled
    bool granted;      // the answer to the offer
  };
  const Case cases[] = {
      {"no offer", false, false},
      {"offer declined", true, false},
      {"offer granted", true, true},
  };
  // Chosen well above the two seconds of tolerance used at the end, so a timer with the extra time
  // cannot be mistaken for one without it.
  constexpr float kBottle = 20.0f;
  constexpr float kLimit = 100.0f;
  // A player who has answered the notifications question after an earlier game.
  Engine().Prefs().SetInt(GVF::PushNotificationsController::kPermissionAnswerKey, 0);
  auto* sound = &World().CreateObject("Sound manager").AddComponent<GVF::Audio::SoundManager>();
  // Tells whether the manager still exists; the plain pointer beside it cannot.
  platform::ObjectHandle soundObject = &sound->Object();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // CloseScene destroys everything in the world, this manager included, so each case after the
    // first needs a new one before its game opens.
    if (!soundObject) {
      sound = &World().CreateObject("Sound manager").AddComponent<GVF::Audio::SoundManager>();
      soundObject = &sound->Object();
    }
    OpenAndPlay(ModeConfiguration(
        "DashGameModeInfo", std::string("Again") + (c.offer ? "Offer" : "") + (c.granted ? "Granted" : ""),
        {{"TimerEnabled", true}, {"TimeLimit", kLimit}, {"TimeInABottleEnabled", c.offer}, {"TimeInBottle", kBottle}}));
    ASSERT_TRUE(PlayPair());
    // Waits for points and a passed level. Without them, the zeros checked while the offer is open
    // would prove no reset.
    ASSERT_TRUE(RunUntil([&] { return Mode().ScoreController->Score() > 0 && Mode().LevelsPassed > 0; }));
    // Belongs to one pass of the loop, and the subscription below refers to it; both the early
    // continue and the normal end close the scene before it goes. Subscribing only now leaves out
    // time added by the puzzle just solved.
    std::vector<std::pair<float, std::string>> added;
    Mode().Timer->OnTimeAddedAction.Subscribe([&](float seconds, const std::string& reason) { added.emplace_back(seconds, reason); });

    // From the game-over view's play-again button, as the player does.
    Mode().RaiseOnGameOver(false);
    ASSERT_TRUE(RunUntil([&] { return viewShownAt >= 0.0f; }, 600));
    // Gives the view 60 frames to come to rest, because the click below aims at the button's place
    // on the screen.
    Step(60);
    auto* over = OpenModal<GVFUI::GameOverView>();
    ASSERT_NE(over, nullptr);
    platform::SceneObject* again = over->Object().FindChild("ButtonsHolder/PlayAgainButton");
    ASSERT_NE(again, nullptr);
    // Emptied right before the click, so a restart found afterwards can only come from the button.
    TakeEvents();
    TakeSounds();
    Click(*again);
    Step();

    GVFUI::TimeInBottleDialogView* offer = OpenModal<GVFUI::TimeInBottleDialogView>();
    // A mode without the offer has nothing to ask, so the new game must already be running here.
    if (!c.offer) {
      EXPECT_EQ(offer, nullptr);
      EXPECT_TRUE(Has("OnGameRestarted"));
      EXPECT_TRUE(controller->GameStarted);
      CloseScene();
      continue;
    }
    ASSERT_NE(offer, nullptr);
    // Its own words: a head start for the new game, not the time-up's rescue.
    ASSERT_NE(offer->MessageText.Get(), nullptr);
    EXPECT_EQ(offer->MessageText->LocalizationKey(), "TimeInABottle_StartOffer");
    // The 20.0 seconds of the configuration appear in the text as "20", without decimals.
    EXPECT_EQ(offer->MessageText->FormatParameters, std::vector<std::string>{"20"});
    EXPECT_FALSE(Has("OnGameRestarted")) << "the offer is answered first";
    EXPECT_FALSE(controller->GameStarted);
    // The game was reset while the offer is open.
    EXPECT_EQ(Mode().ScoreController->Score(), 0);
    // Score and levels are already back at zero and the clock stands still, although the restart
    // itself waits for the answer. Time added before this reset would be lost.
    EXPECT_EQ(Mode().LevelsPassed, 0);
    EXPECT_TRUE(Mode().Timer->Stopped());

    if (c.granted) {
      // Raised by hand in place of a real video: this event marks its beginning, and closing with
      // true marks the reward as earned.
      offer->OnAdsWindowOpen.Invoke();
      EXPECT_TRUE(sound->IsMuted()) << "the video plays in silence";
      offer->CloseDialog(true);
    } else {
      // The refusal goes through the real button, so its wiring is tested too.
      Click(*offer->Object().FindChild("ButtonsHolder/CancelButton"));
    }
    // Both answers end in the same state: sound on, no ad marked as open, and the game started
    // again.
    EXPECT_FALSE(sound->IsMuted());
    EXPECT_FALSE(view->adPresented);
    EXPECT_TRUE(Has("OnGameRestarted"));
    EXPECT_TRUE(controller->GameStarted);
    // Granting adds the 20 seconds exactly once with the ad reason; declining adds nothing at all.
    const auto expectedAdded =
        c.granted ? std::vector<std::pair<float, std::string>>{{kBottle, GVF::GameTimer::TIME_ADD_REASON_AD}}
                  : std::vector<std::pair<float, std::string>>{};
    EXPECT_EQ(added, expectedAdded);
    EXPECT_EQ(ScreenSounds(), c.granted ? GameViewFlowLines{"bottle"} : GameViewFlowLines{});
    ASSERT_TRUE(RunUntilLevelStarted());
    // Added after the restart's reset, so the new game keeps it.
    EXPECT_GT(Mode().Timer->GetTimeToShow(), c.granted ? kLimit + kBottle - 2.0f : kLimit - 2.0f);
    // The clock has run a little since the restart, so a range is checked: above 118 up to 120
    // with the extra time, above 98 up to 100 without it.
    EXPECT_LE(Mode().Timer->GetTimeToShow(), c.granted ? kLimit + kBottle : kLimit);
    CloseScene();
  }
}

TEST_F(GameViewFlowTest, TheRewardOfferHoldsBackTheBackgroundPauseUntilItCloses) {
  struct Case {
    const char* name;
    bool granted;
  };
  for (const Case& c : {Case{"declined", false}, Case{"granted", true}}) {
    SCOPED_TRACE(c.name);
    OpenAndPlay(Configuration(std::string("Reward") + c.name, {{"ModeKind", static_cast<int>(GVF::GameModeType::Relaxation)}}));
    // A list and not a flag, so an offer that answered twice would be noticed.
    std::vector<bool> answers;
    // Through the seam the relaxation mode uses.
    controller->Dialogs().ShowRewardForAd(Mode(), [&](bool granted) { answers.push_back(granted); });
    Step();
    GVFUI::RewardForAdDialogView* offer = OpenModal<GVFUI::RewardForAdDialogView>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(view->adPresented);
    // Sending the game to the background would normally bring up the pause dialog. The offer has
    // to prevent that, as its video may itself take the game out of the foreground.
    Engine().NotifyApplicationPause(true);
    Step();
    EXPECT_EQ(OpenModal<GVFUI::PauseDialog>(), nullptr);
    // Compares with the earlier pointer: it has to be the same dialog, not a new one opened in its
    // place.
    ASSERT_EQ(OpenModal<GVFUI::RewardForAdDialogView>(), offer) << "the offer stays open";

    if (c.granted) {
      offer->CloseDialog(true);
    } else {
      Click(*offer->Object().FindChild("ButtonsHolder/CancelButton"));
    }
    Step();
    EXPECT_FALSE(view->adPresented);
    EXPECT_EQ(answers, std::vector<bool>{c.granted});
    // The same notice as before, now with the offer closed, so the pause dialog shows that only
    // the open offer held it back.
    Engine().NotifyApplicationPause(true);
    Step();
    EXPECT_NE(OpenModal<GVFUI::PauseDialog>(), nullptr) << "once it is closed the game pauses again";
    CloseScene();
  }
}

}  // namespace

namespace {

// The question after the first finished game: its texts, each answer kept (the back key is a
// no), never put again; a question already open is answered first; a yes brings the new day's
// notification while the game is in the background.
TEST_F(GameViewFlowTest, TheFirstFinishedGameAsksOnceWhetherToTellOfNewDailyChallenges) {
  using Push = GVF::PushNotificationsController;
  // The texts are written before the localization manager is created, and bracketed keys let the
  // checks see which key each label asked for.
  viewstest::WriteTestLocalization(ContentDir(), Engine(),
                                   viewstest::BracketedKeyTexts(std::vector<const char*>{
                                       Push::kQuestionTitleKey, Push::kQuestionKey, "Yes", "No",
                                       Push::kNotificationTitleKey, Push::kNotificationBodyKey}));
  World().CreateObject("Texts").AddComponent<Localization::LocalizationManager>();
  struct Case {
    const char* name;
    const char* answer;  // "LeftButton", "RightButton" or "back"
    bool otherQuestionFirst;
    // The stored answer: 1 for yes and 0 for no. The back key has to store a 0 too, or the
    // question would come again.
    int kept;
  };
  const Case cases[] = {
      {"yes", "LeftButton", false, 1},
      {"no", "RightButton", false, 0},
      {"the back key", "back", false, 0},
      {"yes, after the question open before it", "LeftButton", true, 1},
  };
  // Fixes the day so that midnight can be brought about later by setting the next one.
  platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2027, 3, 9});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto push = std::make_shared<platform::RecordingPushService>();
    // The platform would agree in each case, so a stored no can only come from the player's
    // answer.
    push->SetPermissionAnswer(true);
    Push::UseProvider(push);
    // Settings outlive the scene, so the answer of the case before is removed; with it in place
    // the question would not be asked.
    Engine().Prefs().DeleteKey(Push::kPermissionAnswerKey);
    // The two cases with a yes use the same button, so "Late" is added to keep their configuration
    // names apart.
    OpenAndPlay(ModeConfiguration("DashGameModeInfo", std::string("Ask") + c.answer + (c.otherQuestionFirst ? "Late" : ""),
                                  {{"TimerEnabled", true}, {"TimeLimit", 100.0f}}));
    GVFUI::SimpleQuestionDialog* other = nullptr;
    if (c.otherQuestionFirst) {
      // Opened before the game ends, so it is already waiting for an answer when the new question
      // is due.
      other = GVFUI::SimpleQuestionDialog::Create();
      ASSERT_NE(other, nullptr);
    }
    Mode().RaiseOnGameOver(false);
    ASSERT_TRUE(RunUntil([&] { return viewShownAt >= 0.0f; }, 600));
    Step(5);
    if (other) {
      EXPECT_EQ(GVFUI::PushPermissionQuestion::Open(), nullptr) << "one question at a time";
      // Answering the first dialog is what lets the waiting question through, two frames later at
      // most.
      other->OnNegativeClick();
      Step(2);
    }
    GVFUI::SimpleQuestionDialog* question = GVFUI::PushPermissionQuestion::Open();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Title->Text(), "[PushQuestion.Title]");
    EXPECT_EQ(question->Text->Text(), "[PushQuestion]");
    EXPECT_EQ(question->PositiveButtonText->Text(), "[Yes]");
    EXPECT_EQ(question->NegativeButtonText->Text(), "[No]");
    Step(30);
    // The game-over view has to be still there beneath the question, since its play-again button
    // is used afterwards.
    ASSERT_NE(OpenModal<GVFUI::GameOverView>(), nullptr);
    if (std::string(c.answer) == "back") {
      Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
      Step(2);
    } else {
      Click(*question->Object().FindChild(std::string("ButtonsHolder/") + c.answer));
    }
    Step(2);
    EXPECT_EQ(GVFUI::PushPermissionQuestion::Open(), nullptr);
    // The fallback of -1 keeps a stored no, which is 0, apart from no stored answer at all.
    EXPECT_EQ(Engine().Prefs().GetInt(Push::kPermissionAnswerKey, -1), c.kept);

    // The next game over asks nothing.
    platform::SceneObject* again = OpenModal<GVFUI::GameOverView>()->Object().FindChild("ButtonsHolder/PlayAgainButton");
    ASSERT_NE(again, nullptr);
    Click(*again);
    ASSERT_TRUE(RunUntilLevelStarted());
    // Set back by hand because the scene stays open for a second game; the old time would end the
    // wait below at once.
    viewShownAt = -1.0f;
    Mode().RaiseOnGameOver(false);
    ASSERT_TRUE(RunUntil([&] { return viewShownAt >= 0.0f; }, 600));
    Step(30);
    EXPECT_EQ(GVFUI::PushPermissionQuestion::Open(), nullptr);

    // Midnight with the window in the background.
    Engine().NotifyApplicationPause(true);
    Step();
    // The date changes while the game is paused, which is when a notification is of use to a
    // player who is away.
    platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2027, 3, 10});
    Step(2);
    // A yes brings exactly one notification, its title and body joined by a line break; a no
    // brings none.
    const std::vector<std::string> expected =
        c.kept ? std::vector<std::string>{"[PushNotification.Title]\n[PushNotification.Body]"} : std::vector<std::string>{};
    EXPECT_EQ(push->Notifications(), expected);
    Engine().NotifyApplicationPause(false);
    // Back to the first day, so that the next case crosses midnight again and does not start on
    // the day after.
    platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2027, 3, 9});
    CloseScene();
  }
  // The date and the push provider are shared beyond this fixture, so both are put back for the
  // tests that follow.
  platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
  Push::UseProvider(nullptr);
}

}  // namespace
