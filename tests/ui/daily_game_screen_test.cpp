// A daily challenge on the game screen with its own layout: the start view presents the
// challenge and starts it, or leaves with the coins record for the main menu; the progress bar
// counts the puzzles (none for the sprint); the result view offers the day's next open
// challenge (greyed out when the day is done) or play again; the rating request comes before
// the result view until it was answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameModeTransitionInfo.h"
#include "challenges/DailyGameOverInfo.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/SprintMatchGameMode.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/GameModesController.h"
#include "platform/device/DeviceInfo.h"
#include "progress/ProgressController.h"
#include "support/GameHarness.h"
#include "ui/DailyGameOverView.h"
#include "ui/DailyGameStartView.h"
#include "ui/DailyMeterComponent.h"
#include "ui/GameView.h"
#include "ui/RateMeDialog.h"
#include "ui/ScenesController.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace {

namespace M = Velonti::Mosaro;
namespace MUI = Velonti::Mosaro::UI;

// Plays daily challenges through the real game-screen layout with simulated clicks and keys. The
// constructor seeds state that is shared beyond one test (mode controller, month data, scene
// controller, today's date) and the destructor clears it again. A test makes a challenge asset
// with Challenge, passes it to Open, finds dialogs with OpenModal and drives them with Click or
// PressBack. Leaving changes no scene here: the view's LeaveScene callback puts the transition
// record into left, which the tests then read. Tests that open the screen repeatedly destroy the
// world in between.
class DailyGameScreenTest : public testsupport::GameHarness {
 protected:
  DailyGameScreenTest() {
    M::ScenesController::Reset();
    viewstest::CopyDialogContent(ContentDir());
    viewstest::RegisterDialogTypes(Engine());
    // An empty builder is enough: a scene change started from the result view finds its target,
    // and nothing gets built in it.
    World().RegisterScene(M::ScenesController::SCENE_LOADING, [](platform::SceneGraph&) {});
    M::GameModesController::Instance().SetProgress(std::make_shared<M::ProgressController>());
    M::GameModesController::Instance().DailyTransitionInfo.reset();
    namespace fs = std::filesystem;
    fs::copy(fs::path(MOSARO_SOURCE_DIR) / "content" / "Animations", ContentDir() / "Animations",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    WriteCatalogue("Levels/Daily", {{"a", 1, {"11"}}, {"b", 1, {"11"}}, {"c", 1, {"11"}}});
    // Parses the catalogue written just above, so the order matters. The tests pick their puzzle
    // ids from these three: a, b and c.
    M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
    // Adopt takes ownership, and the downcast holds because the object just handed over has
    // exactly this type. Challenge refers to the same path in AudioClipsPath.
    auto& clips = static_cast<M::DailyChallangesAudioClips&>(
        Engine().Content().Adopt("test/DailyClips", std::make_unique<M::DailyChallangesAudioClips>()));
    clips.Common.Set(commonClips);
    // Today, the date of the day record and DailyChallangesDate must all name 1 March 2021; change
    // them together.
    platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2021, 3, 1});
    // The day of the challenge: "c1" (played here) and "c2".
    M::DailyInfo day;
    // The date is text around the milliseconds of UTC midnight, here "/Date(1614556800000)/".
    day.Date = "/Date(" + std::to_string(M::DateTimeHelper::UtcMidnightMilliseconds(2021, 3, 1)) + ")/";
    for (const char* key : {"c1", "c2"}) {
      M::DailyChallengeInfo challenge;
      challenge.Key = key;
      challenge.Coins = 10;
      challenge.Data.GameMode = "ColorMode";
      // An empty puzzle list: once "c2" is started, the loaded catalogue no longer holds a, b and
      // c.
      challenge.Data.JsonData = "[]";
      challenge.Data.puzzleArrangement = "a";
      day.Challenges.push_back(challenge);
    }
    M::MonthChallengesInfo::Instance().DailyInfos = {day};
    // Local noon, well away from both ends of the day.
    M::GameModesController::Instance().DailyChallangesDate = M::DateTimeHelper::LocalTime(2021, 3, 1, 12);
    // The rating request was answered, unless a test asks for it.
    Engine().Prefs().SetInt(MUI::RateMeDialog::kRateUsKey, 0);
  }
  // Undoes the constructor's changes to the shared instances, so that neither the fixed date nor a
  // pending coins record leaks into the next test.
  ~DailyGameScreenTest() override {
    platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
    M::MonthChallengesInfo::Instance().DailyInfos.clear();
    M::GameModesController::Instance().DailyTransitionInfo.reset();
    M::GameModesController::Instance().DailyChallangesDate = {};
    M::ScenesController::Reset();
  }

  // Builds a mode info of the wanted variant for "c1", the key of the first challenge in the day
  // record, so a win can be marked there. The content store owns the result; the reference lets a
  // test adjust it before Open. The counter gives each asset its own path: "test/Challenge1", then
  // "test/Challenge2".
  template <typename T>
  T& Challenge(std::vector<std::string> ids) {
    auto info = std::make_unique<T>();
    info->LevelsArrangement = std::move(ids);
    info->ChallengeKey = "c1";
    info->ChallengeData.challengeNameText = "Challenge_Test_Name";
    info->ChallengeData.goalContentText = "Challenge_Test_Goal";
    info->StyleSetPath = "test/StyleSet";
    info->AudioClipsPath = "test/DailyClips";
    return static_cast<T&>(Engine().Content().Adopt("test/Challenge" + std::to_string(++challenges), std::move(info)));
  }

  // The game screen's layout and the scene, up to the daily start view.
  void Open(M::DailyGameModeInfo& info) {
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate("UI/GameScreen");
    // A failed ASSERT returns from this helper only and the test carries on, which is why tests
    // check the start view for null themselves.
    ASSERT_NE(screen, nullptr);
    view = screen->Instantiate(World(), &canvas.Object()).GetComponent<MUI::GameView>();
    ASSERT_NE(view, nullptr);
    // Set before the scene is built, so that no departure can slip past the recording.
    view->LeaveScene = [this](const M::TransitionInfoPtr& record) { left.push_back(record); };
    BuildScene(&info);
    Step(3);
  }
  // Returns the first visible modal of type T, or null if there is none; hidden modals and empty
  // handles are passed over. Tests also use the null result to show that a dialog is not open.
  template <typename T>
  T* OpenModal() {
    for (const auto& modal : MUI::UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<T*>(modal.Get()); found && found->IsVisible()) return found;
    }
    return nullptr;
  }
  // Sends a pointer click to the middle of the object through the input system instead of calling
  // its handler. The click is due on the next frame, so two steps carry the game past it.
  void Click(const platform::SceneObject& object) {
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(object));
    Step(2);
  }
  void PressBack() {
    Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
    Step(2);
  }
  // Plays the started game to its win and waits for what follows the win sequence.
  void WinAndWait() {
    // Play must have been clicked already, otherwise the level never starts and this wait fails.
    ASSERT_TRUE(RunUntilLevelStarted());
    ASSERT_TRUE(ClearBoard());
    // Either dialog ends the wait, because the rating question can stand in front of the result
    // view. The caller has to check which one came.
    ASSERT_TRUE(RunUntil([&] { return OpenModal<MUI::DailyGameOverView>() || OpenModal<MUI::SimpleQuestionDialog>(); }, 900));
  }
  void PendingCoins(int coins) {
    auto record = std::make_shared<M::DailyMainMenuTransitionInfo>();
    record->EarnedCoins = coins;
    M::GameModesController::Instance().DailyTransitionInfo = record;
  }

  // Not owned: it points into the world, so it is stale after DestroyEverything until Open sets it
  // again.
  MUI::GameView* view = nullptr;
  std::vector<M::TransitionInfoPtr> left;
  int challenges = 0;
};

TEST_F(DailyGameScreenTest, TheStartViewPresentsTheChallengeAndPlayStartsIt) {
  Open(Challenge<M::ColorTintGameModeInfo>({"a", "b", "c"}));
  auto* start = OpenModal<MUI::DailyGameStartView>();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(controller->GameStarted);
  EXPECT_NE(start->Icon->sprite.texture, nullptr);
  EXPECT_EQ(start->RewardTitle->Text(), "");
  // The bar counts the three puzzles.
  ASSERT_NE(view->DailyMeterComponent.Get(), nullptr);
  EXPECT_TRUE(view->DailyMeterComponent->Enabled);
  EXPECT_EQ(view->DailyMeterComponent->Count(), 3);

  Click(start->PlayButton->Object());
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_TRUE(controller->GameStarted);
  EXPECT_EQ(OpenModal<MUI::DailyGameStartView>(), nullptr);
  // Separators stand between puzzles, so three puzzles give two.
  EXPECT_EQ(view->DailyMeterComponent->Separators().size(), 2u);
  EXPECT_TRUE(left.empty());
}

TEST_F(DailyGameScreenTest, LeavingFromTheStartViewOrTheBackQuestionHandsThePendingCoinsToTheMenu) {
  struct Way {
    const char* name;
    int pending;  // coins of a pending record; 0: none pending
  };
  // Each round opens a fresh screen with its own amount, so a record left over from the round
  // before would show up as a wrong number.
  for (const Way& way : {Way{"exit button", 30}, Way{"back key", 20}, Way{"exit without coins", 0}}) {
    SCOPED_TRACE(way.name);
    left.clear();
    if (way.pending > 0) {
      PendingCoins(way.pending);
    } else {
      M::GameModesController::Instance().DailyTransitionInfo.reset();
    }
    Open(Challenge<M::ColorTintGameModeInfo>({"a"}));
    auto* start = OpenModal<MUI::DailyGameStartView>();
    ASSERT_NE(start, nullptr);
    // Compared as std::string, since == on two char pointers would compare addresses.
    if (std::string(way.name) == "back key") {
      PressBack();
    } else {
      Click(start->ExitButton->Object());
    }
    ASSERT_EQ(left.size(), 1u);
    auto record = std::dynamic_pointer_cast<M::DailyMainMenuTransitionInfo>(left.front());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Point, M::MainMenuTransitionInfo::MenuPoint::DailyChallengesPicker);
    // With nothing pending a record is still handed over, carrying 0 coins.
    EXPECT_EQ(record->EarnedCoins, way.pending);
    EXPECT_EQ(M::GameModesController::Instance().DailyTransitionInfo, nullptr) << "handed over and cleared";
    // Removes the old canvas and its dialogs, so that OpenModal cannot find a start view from the
    // previous round.
    World().DestroyEverything();
    Step();
  }

  // The back button's question during play leaves the same way.
  PendingCoins(10);
  // The last round of the loop left its record here, and the size check below expects exactly one.
  left.clear();
  Open(Challenge<M::ColorTintGameModeInfo>({"a"}));
  Click(OpenModal<MUI::DailyGameStartView>()->PlayButton->Object());
  ASSERT_TRUE(RunUntilLevelStarted());
  view->OnBackButtonClicked();
  Step();
  auto* question = OpenModal<MUI::SimpleQuestionDialog>();
  ASSERT_NE(question, nullptr);
  Click(question->PositiveButton->Object());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<M::DailyMainMenuTransitionInfo>(left.front())->EarnedCoins, 10);
}

TEST_F(DailyGameScreenTest, TheSprintShowsNoProgressBar) {
  // Two puzzles would be enough for a bar in another variant, so its absence comes from the sprint
  // itself.
  auto& sprint = Challenge<M::SprintMatchGameModeInfo>({"a", "b"});
  Open(sprint);
  ASSERT_NE(view->DailyMeterComponent.Get(), nullptr);
  EXPECT_FALSE(view->DailyMeterComponent->Enabled);
  EXPECT_FALSE(view->DailyMeterComponent->Object().ActiveSelf());
}

TEST_F(DailyGameScreenTest, AWinOffersTheDaysNextOpenChallengeOrGreysItOutWhenTheDayIsDone) {
  for (bool othersDone : {false, true}) {
    SCOPED_TRACE(othersDone ? "every other challenge done" : "one more open");
    // Starting the next challenge made its (empty) puzzles the catalogue.
    M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
    // The first round's win marked "c1" as completed in this shared data, so it has to be reopened
    // for the second round.
    M::MonthChallengesInfo::Instance().DailyInfos[0].Challenges[0].Completed = false;
    M::MonthChallengesInfo::Instance().DailyInfos[0].Challenges[1].Completed = othersDone;
    Open(Challenge<M::ColorTintGameModeInfo>({"a"}));
    Click(OpenModal<MUI::DailyGameStartView>()->PlayButton->Object());
    WinAndWait();
    auto* over = OpenModal<MUI::DailyGameOverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(M::MonthChallengesInfo::Instance().DailyInfos[0].Challenges[0].Completed);
    EXPECT_NE(over->Icon->sprite.texture, nullptr);
    ASSERT_NE(over->RestartButton.Get(), nullptr);
    // One flag decides both cases: with "c2" open the button can be clicked, with "c2" done it
    // cannot.
    EXPECT_EQ(over->RestartButton->interactable, !othersDone);
    if (othersDone) {
      EXPECT_FALSE(over->NextChallenge().has_value());
      EXPECT_EQ(over->RestartButton->Object().GetComponent<platform::Image>()->color, MUI::DailyGameOverView::kGreyedOut);
    } else {
      ASSERT_TRUE(over->NextChallenge().has_value());
      EXPECT_EQ(over->NextChallenge()->Key, "c2");
      Click(over->RestartButton->Object());
      Step(3);
      // Fetches the record that the click left for the game scene; ModeInfo must by then have
      // moved on from "c1" to "c2".
      auto record = M::ScenesController::RequestLoadInfo<M::DailyGameModeTransitionInfo>();
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(record->isColoredMode);
      auto* chosen = dynamic_cast<M::DailyGameModeInfo*>(M::GameModesController::Instance().ModeInfo.Get());
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->ChallengeKey, "c2");
    }
    // Drops the scene change and the chosen mode of this round, which would otherwise carry over
    // into the next one.
    M::ScenesController::Reset();
    M::GameModesController::Instance().ModeInfo.Reset();
    World().DestroyEverything();
    Step();
  }
}

TEST_F(DailyGameScreenTest, ALossOffersPlayAgainAndHomeLeavesWithTheRecord) {
  // Taken by reference: the time limit is set on the adopted asset itself and must be in place
  // before Open uses it.
  auto& info = Challenge<M::ColorTintGameModeInfo>({"a"});
  info.TimeLimit = 5.0f;
  info.TimerEnabled = true;
  Open(info);
  Click(OpenModal<MUI::DailyGameStartView>()->PlayButton->Object());
  ASSERT_TRUE(RunUntilLevelStarted());
  // The time runs out and the extra-time offer is declined.
  dialogAnswer = false;
  ASSERT_TRUE(RunUntil([&] { return OpenModal<MUI::DailyGameOverView>() != nullptr; }, 1500));
  auto* over = OpenModal<MUI::DailyGameOverView>();
  EXPECT_TRUE(over->RestartButton->interactable);
  // "c2" is still open, yet after a loss none is offered; the button means play again.
  EXPECT_FALSE(over->NextChallenge().has_value());
  // Set only now, with the result view already open, which shows that the pending record is picked
  // up on leaving.
  PendingCoins(5);
  PressBack();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<M::DailyMainMenuTransitionInfo>(left.front())->EarnedCoins, 5);
}

TEST_F(DailyGameScreenTest, TheRatingRequestComesBeforeTheResultUntilItWasAnswered) {
  // The constructor stored an answer under this key; deleting it brings back the unanswered state.
  Engine().Prefs().DeleteKey(MUI::RateMeDialog::kRateUsKey);
  Open(Challenge<M::ColorTintGameModeInfo>({"a"}));
  Click(OpenModal<MUI::DailyGameStartView>()->PlayButton->Object());
  WinAndWait();
  EXPECT_EQ(OpenModal<MUI::DailyGameOverView>(), nullptr);
  auto* question = OpenModal<MUI::SimpleQuestionDialog>();
  ASSERT_NE(question, nullptr);
  // Declining counts as an answer too: the result view follows and the request is not due again.
  Click(question->NegativeButton->Object());
  Step();
  EXPECT_NE(OpenModal<MUI::DailyGameOverView>(), nullptr);
  EXPECT_FALSE(MUI::RateMeDialog::IsNeedToShow());
}

}  // namespace
