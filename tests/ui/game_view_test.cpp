// The game screen on a real game scene: how a game begins, the back question and its records,
// the pause when the application goes to the background, the speed-bonus rule and the timing
// of the game-over sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include <algorithm>

#include "board/TileCursor.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/GameModesController.h"
#include "modes/RelaxationGameMode.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "modes/GameOverInfo.h"
#include "progress/ProgressController.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "services/Localization/LocalizationManager.h"
#include "support/GameHarness.h"
#include "ui/GameView.h"
#include "ui/PauseDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/TimeInBottleDialogView.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace {

namespace M = Velonti::Mosaro;
namespace UI = Velonti::Mosaro::UI;

// Tests call OpenScreen or OpenAndPlay with a mode, then drive the game by clicks, keys or direct
// events. The callbacks wired in OpenScreen write to records, labels and viewShownAt, and the
// tests read the outcome from there.
class GameViewTest : public testsupport::GameHarness {
 protected:
  GameViewTest() { PrepareScreenContent(); }

  // Called by the constructor and again after each QuitAndRestartEngine, because the dialog types
  // are registered with the engine that is current at the time of the call.
  void PrepareScreenContent() {
    viewstest::CopyDialogContent(ContentDir());
    viewstest::RegisterDialogTypes(Engine());
    Localization::RegisterLocalizedComponents();
  }

  // A plain mode of a kind (a GameModeType value), with or without a clock.
  M::BasicGameModeInfo& Kind(const std::string& name, M::GameModeType kind, bool timer = false) {
    return Configuration(name, {{"ModeKind", static_cast<int>(kind)}, {"TimerEnabled", timer}, {"TimeLimit", 100}});
  }

  // The canvas with the game's own screen layout, then the game scene up to its init done.
  void OpenScreen(M::BasicGameModeInfo& info) {
    // The canvas has to exist first, since the screen is instantiated as its child.
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate("UI/GameScreen");
    // The ASSERT macros only return from the function they stand in. That is why this helper
    // returns void, and why a failure here ends before the scene is built.
    ASSERT_NE(screen, nullptr);
    view = screen->Instantiate(World(), &canvas.Object()).GetComponent<UI::GameView>();
    ASSERT_NE(view, nullptr);
    // The callbacks are connected before BuildScene, so an event raised while the scene comes up
    // is recorded too. A request to leave becomes an entry in records, and its type and fields
    // tell the destination.
    view->LeaveScene = [this](const M::TransitionInfoPtr& record) { records.push_back(record); };
    view->OnGameOverViewShown.Subscribe([this](const std::shared_ptr<M::GameOverInfo>&) { viewShownAt = Now(); });
    view->OnSpeedBonusLabelShown.Subscribe([this](int level, const glm::vec3&) { labels.push_back(level); });
    BuildScene(&info);
  }

  // A game started by the screen and played up to its first puzzle.
  void OpenAndPlay(M::BasicGameModeInfo& info) {
    OpenScreen(info);
    // Nothing here calls StartGame: the level can only begin because the screen started the game
    // itself.
    ASSERT_TRUE(RunUntilLevelStarted());
    ASSERT_TRUE(controller->GameStarted);
  }

  void Click(const platform::SceneObject& object) {
    // The position is worked out now but the click arrives in the next frame, so the object must
    // already be in place. Frames have to run before a test can see the effect.
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(object));
    Step(2);
  }
  void PressBack() {
    Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
    Step();
  }
  float Now() { return Time().Time(); }
  template <typename T>
  T* Open() {
    // Views that are in the list but not visible are skipped. The first match of the type is
    // returned, or null when there is none.
    for (const auto& modal : UI::UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<T*>(modal.Get()); found && found->IsVisible()) return found;
    }
    return nullptr;
  }
  // The newest open question.
  UI::SimpleQuestionDialog* Question() {
    // Unlike Open, the search does not stop at the first match, so the last visible question in
    // the list wins. This matters when the back question lies above the continue question.
    UI::SimpleQuestionDialog* last = nullptr;
    for (const auto& modal : UI::UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<UI::SimpleQuestionDialog*>(modal.Get()); found && found->IsVisible()) last = found;
    }
    return last;
  }

  UI::GameView* view = nullptr;
  std::vector<M::TransitionInfoPtr> records;
  std::vector<int> labels;
  // Negative means the game-over view has not been shown yet; otherwise it is the game time of the
  // showing.
  float viewShownAt = -1.0f;
};

TEST_F(GameViewTest, ANewGameStartsByItselfAndTheBackKeyThenOpensThePauseDialog) {
  OpenAndPlay(Kind("Endless", M::GameModeType::Dash));
  // Without a save there is nothing to continue, so no question stands between the screen and the
  // game.
  EXPECT_EQ(view->ContinueDialog(), nullptr);
  ASSERT_NE(view->PauseButton.Get(), nullptr);
  EXPECT_TRUE(view->PauseButton->Object().ActiveInHierarchy());
  EXPECT_TRUE(view->BackButton->Object().ActiveInHierarchy());
  EXPECT_FALSE(view->ReshuffleButton->Object().ActiveInHierarchy());
  PressBack();
  Step();
  EXPECT_NE(Open<UI::PauseDialog>(), nullptr);
  EXPECT_TRUE(controller->GamePaused);
}

TEST_F(GameViewTest, TheContinueQuestionStartsAFreshGameOrRestoresTheSavedOne) {
  struct Case {
    const char* name;
    bool continueSaved;
  };
  for (const Case& c : {Case{"New", false}, Case{"Continue", true}}) {
    SCOPED_TRACE(c.name);
    // A game with a score is left and saved.
    BuildScene(&ModeConfiguration("DashGameModeInfo", "Endless"));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    ASSERT_TRUE(PlayPair());
    Step(60);
    const int saved = Mode().ScoreController->Score();
    ASSERT_GT(saved, 0);
    QuitAndRestartEngine();
    M::GameModesController::Instance().SetProgress(M::ProgressController::Load());
    PrepareScreenContent();

    OpenScreen(ModeConfiguration("DashGameModeInfo", "Endless"));
    Step(30);
    UI::SimpleQuestionDialog* question = view->ContinueDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->IgnoreEsc);
    EXPECT_FALSE(controller->GameStarted);
    // The back key does not answer it: the back question opens above it.
    PressBack();
    Step();
    UI::SimpleQuestionDialog* back = Question();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, question);
    Click(back->NegativeButton->Object());
    Step();
    ASSERT_EQ(Question(), question);

    // Continuing is the highlighted (positive) answer.
    EXPECT_EQ(question->PositiveButtonText->Text(), Localization::Localized("ContinueDialog.Continue"));
    Click(c.continueSaved ? question->PositiveButton->Object() : question->NegativeButton->Object());
    ASSERT_TRUE(RunUntilLevelStarted());
    EXPECT_TRUE(controller->GameStarted);
    EXPECT_EQ(Mode().ScoreController->Score(), c.continueSaved ? saved : 0);
    PressBack();
    EXPECT_NE(Open<UI::PauseDialog>(), nullptr);

    QuitAndRestartEngine();
    M::GameModesController::Instance().SetProgress(M::ProgressController::Load());
    M::GameModesController::Instance().Progress().DestroySave(ModeConfiguration("DashGameModeInfo", "Endless"));
    PrepareScreenContent();
  }
}

TEST_F(GameViewTest, YesOnTheBackQuestionSavesAndLeavesWithTheRecordOfTheMode) {
  OpenAndPlay(Kind("Collection", M::GameModeType::Origin));
  Click(view->BackButton->Object());
  UI::SimpleQuestionDialog* question = Question();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(controller->GamePaused);
  Click(question->PositiveButton->Object());
  ASSERT_EQ(records.size(), 1u);
  // A collection mode leaves with its own record type, not the main-menu record the other kinds
  // use. The cast yields null for a different type.
  auto origin = std::dynamic_pointer_cast<M::OriginTransitionInfo>(records[0]);
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->ScreenMode, M::OriginTransitionInfo::ShowMode::Levels);
  EXPECT_EQ(M::GameModesController::Instance().Progress().LastPlayed, nullptr);
}

TEST_F(GameViewTest, TheBackQuestionOfEachModeKindLeavesForItsMenuPoint) {
  using Point = M::MainMenuTransitionInfo::MenuPoint;
  struct Case {
    M::GameModeType kind;
    Point point;
  };
  for (const Case& c : {Case{M::GameModeType::Dash, Point::ModePicker}, Case{M::GameModeType::Relaxation, Point::ModePicker},
                        Case{M::GameModeType::DailyChallenge, Point::DailyChallengesPicker}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    records.clear();
    OpenAndPlay(Kind("Kind" + std::to_string(static_cast<int>(c.kind)), c.kind));
    // The handler is called directly; the click on the real button is covered by the Yes and No
    // tests.
    view->OnBackButtonClicked();
    Step();
    ASSERT_NE(Question(), nullptr);
    Click(Question()->PositiveButton->Object());
    ASSERT_EQ(records.size(), 1u);
    auto menu = std::dynamic_pointer_cast<M::MainMenuTransitionInfo>(records[0]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Point, c.point);
    // The old screen and its dialogs go before the next case opens its own, so Question() cannot
    // find a leftover.
    World().DestroyEverything();
    Step();
  }
}

TEST_F(GameViewTest, NoOnTheBackQuestionResumesTheGame) {
  OpenAndPlay(Kind("Endless", M::GameModeType::Dash));
  Click(view->BackButton->Object());
  ASSERT_NE(Question(), nullptr);
  // Checked first, so that the unpaused state at the end is a real change made by the answer.
  ASSERT_TRUE(controller->GamePaused);
  Click(Question()->NegativeButton->Object());
  Step();
  EXPECT_FALSE(controller->GamePaused);
  EXPECT_TRUE(records.empty());
}

TEST_F(GameViewTest, GoingToTheBackgroundClosesTheDialogsAndOpensThePauseDialog) {
  OpenAndPlay(Kind("Endless", M::GameModeType::Dash));
  view->OnBackButtonClicked();
  Step();
  UI::SimpleQuestionDialog* question = Question();
  ASSERT_NE(question, nullptr);
  Engine().NotifyApplicationPause(true);
  Step();
  // The question is gone, not merely covered: Question() would still find a visible one under the
  // pause dialog.
  EXPECT_EQ(Question(), nullptr);
  EXPECT_NE(Open<UI::PauseDialog>(), nullptr);
}

TEST_F(GameViewTest, GoingToTheBackgroundWhileTheTimeOfferIsOpenChangesNothing) {
  OpenAndPlay(Kind("Collection", M::GameModeType::Origin, true));
  // Set by the callback of the offer. It staying false shows that the background pause did not
  // answer the offer on the player's behalf.
  bool closed = false;
  view->GetTimeInABottleDialog([&](bool) { closed = true; });
  Step();
  ASSERT_NE(Open<UI::TimeInBottleDialogView>(), nullptr);
  ASSERT_TRUE(view->adPresented);
  Engine().NotifyApplicationPause(true);
  Step();
  EXPECT_NE(Open<UI::TimeInBottleDialogView>(), nullptr);
  EXPECT_EQ(Open<UI::PauseDialog>(), nullptr);
  EXPECT_FALSE(closed);
}

// Three conditions must hold together: level two or more, a match by the player, and a kind other
// than the daily challenge. Each row that expects no label breaks exactly one of them.
TEST_F(GameViewTest, SpeedBonusLabelsOnlyForPlayerMatchesAtLevelTwoOrMoreOutsideTheDailyChallenges) {
  struct Case {
    M::GameModeType kind;
    int level;
    bool manual;
    bool shown;
  };
  const Case cases[] = {
      {M::GameModeType::Dash, 2, true, true},     {M::GameModeType::Dash, 1, true, false},
      {M::GameModeType::Dash, 3, false, false},   {M::GameModeType::Origin, 4, true, true},
      {M::GameModeType::DailyChallenge, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " level " << c.level << " manual " << c.manual);
    labels.clear();
    OpenAndPlay(Kind("Speed" + std::to_string(static_cast<int>(c.kind)), c.kind));
    // The bonus is raised by hand with null tiles, so no pair has to be matched and only the level
    // and the manual flag vary.
    Mode().ScoreController->OnSpeedBonusTilesInfo.Invoke(c.level, M::TilesMatchInfo(nullptr, nullptr, c.manual));
    // Comparing whole vectors also catches a label raised twice or with the wrong level.
    EXPECT_EQ(labels, c.shown ? std::vector<int>{c.level} : std::vector<int>{});
    World().DestroyEverything();
    Step();
  }
}

TEST_F(GameViewTest, TheGameOverViewFollowsTheResultAfterTheSequenceOfTheOutcome) {
  struct Case {
    const char* name;
    bool timer;
    bool success;
    float delay;
  };
  for (const Case& c : {Case{"lost without clock", false, false, 0.3f}, Case{"won", false, true, 4.8f},
                        Case{"lost on time", true, false, 3.3f}}) {
    SCOPED_TRACE(c.name);
    // Without this reset the wait below would end at once on the time left by the previous case.
    viewShownAt = -1.0f;
    OpenAndPlay(Kind(std::string("Over") + (c.timer ? "T" : "") + (c.success ? "W" : "L"), M::GameModeType::Dash, c.timer));
    const float at = Now();
    Mode().RaiseOnGameOver(c.success);
    // The limit of 600 frames is ten seconds at 60 frames a second, well above the longest delay
    // of 4.8 s.
    ASSERT_TRUE(RunUntil([&] { return viewShownAt >= 0.0f; }, 600));
    // The tolerance of two and a half frames, about 0.04 s, allows for events that land on whole
    // frames.
    EXPECT_NEAR(viewShownAt - at, c.delay, 2.5 * kFrame);
    World().DestroyEverything();
    Step();
  }
}


// The hint through the real input path (the H key, the hint button): a free matching pair is lit
// for two seconds, a timed game pays the configuration's seconds, an untimed one nothing; the
// hints are counted into the result record and reported.
TEST_F(GameViewTest, TheHintLightsAFreePairForTwoSecondsAtTheCostOfATimedGame) {
  struct Case {
    const char* name;
    bool timer;
    bool byKey;
    float cost;
  };
  for (const Case& c : {Case{"timed, H key", true, true, 10.0f}, Case{"untimed, button", false, false, 0.0f}}) {
    SCOPED_TRACE(c.name);
    OpenAndPlay(Kind(std::string("Hint") + (c.timer ? "T" : "U"), M::GameModeType::Dash, c.timer));
    ASSERT_TRUE(RunUntil([&] { return Mode().Board() && !Mode().Board()->InteractionBlocked; }));
    TakeEvents();
    const float before = Mode().Timer->TimeSinceStart();
    if (c.byKey) {
      Engine().Input().ScheduleKey(NextFrame(), platform::Key::H);
      Step(2);
    } else {
      ASSERT_NE(view->HintButton.Get(), nullptr);
      EXPECT_TRUE(view->HintButton->Object().ActiveInHierarchy());
      Click(view->HintButton->Object());
    }
    const auto [first, second] = Mode().Controller->HintedPair();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->HintLit() && second->HintLit());
    EXPECT_GT(first->TargetEmission(), 0.0f);
    EXPECT_FALSE(first->IsBlocked() || second->IsBlocked());
    EXPECT_TRUE(M::TilesGroup::IsValueEquels(*first, *second));
    EXPECT_NEAR(Mode().Timer->TimeSinceStart() - before, c.cost, 0.1f);
    EXPECT_EQ(Mode().HintsUsed, 1);
    const std::vector<std::string> reported = TakeEvents();
    EXPECT_NE(std::find(reported.begin(), reported.end(), "analytics HintUsed " + std::to_string(static_cast<int>(c.cost))),
              reported.end());
    // Two seconds later the light is gone.
    Step(static_cast<int>(M::TilesGroupController::kHintSeconds / kFrame) + 2);
    EXPECT_EQ(Mode().Controller->HintedPair().first, nullptr);
    EXPECT_FALSE(first->HintLit());
    EXPECT_EQ(first->TargetEmission(), first->CueEmission());

    std::shared_ptr<M::GameOverInfo> result;
    Mode().OnGameOverAction.Subscribe([&](const std::shared_ptr<M::GameOverInfo>& info) { result = info; });
    Mode().RaiseOnGameOver(false);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->HintsUsed, 1);
    World().DestroyEverything();
    Step();
  }
}

// No hint while the game is paused, and none on a board without a free pair. The hint button
// shows it: dimmed while the board builds and while the game is paused, a click then does
// nothing; bright again when a hint can be asked.
TEST_F(GameViewTest, NoHintIsGivenWhilePausedOrWithoutAFreePair) {
  OpenAndPlay(Kind("HintPaused", M::GameModeType::Dash, true));
  ASSERT_NE(view->HintButton.Get(), nullptr);
  platform::Button& button = *view->HintButton;
  const platform::Image* icon = button.Object().FindChild("Icon")->GetComponent<platform::Image>();
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Mode().Board() && !Mode().Board()->InteractionBlocked; }));
  Step();
  EXPECT_TRUE(button.interactable);
  // A board that takes no presses (building, reshuffling).
  Mode().Board()->InteractionBlocked = true;
  Step(2);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Disabled);
  EXPECT_LT(icon->DrawnColor().a, 1.0f) << "no dimmed look";
  Mode().Board()->InteractionBlocked = false;
  Step(2);
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(icon->DrawnColor().a, 1.0f);

  controller->PauseGame(true);
  Step();
  EXPECT_FALSE(button.interactable);
  const float before = Mode().Timer->TimeSinceStart();
  EXPECT_FALSE(Mode().RequestHint());
  Engine().Input().ScheduleKey(NextFrame(), platform::Key::H);
  Step(2);
  controller->ResumeGame(true);
  EXPECT_EQ(Mode().HintsUsed, 0);
  EXPECT_EQ(Mode().Timer->TimeSinceStart(), before);
  EXPECT_EQ(Mode().Controller->HintedPair().first, nullptr);
  Step();
  EXPECT_TRUE(button.interactable);
}

// The hint's cost is a setting of the mode configuration: 10 s unless the mode gives hints for
// free (relaxation, tutorial); content may set it.
TEST(HintCost, ByModeConfiguration) {
  EXPECT_EQ(M::BasicGameModeInfo().HintTimeCost, 10.0f);
  EXPECT_EQ(M::RelaxationGameModeInfo().HintTimeCost, 0.0f);
  EXPECT_EQ(M::TutorialGameModeInfo().HintTimeCost, 0.0f);
  M::BasicGameModeInfo info;
  info.Read(nlohmann::json{{"HintTimeCost", 4.5}});
  EXPECT_EQ(info.HintTimeCost, 4.5f);
}


// Undo in the relaxation mode through its button and Ctrl+Z: the last pairs come back where
// they were, one step at a time, with the score as it was; other modes show no undo button.
TEST_F(GameViewTest, UndoInTheRelaxationModePutsThePairsBackOneStepAtATime) {
  WriteCatalogue("Levels/Undo", {{"1", 1, {"11", "11", "11"}}, {"2", 1, {"11", "11", "11"}}});
  OpenAndPlay(ModeConfiguration("RelaxationGameModeInfo", "UndoZen", {{"LevelsSource", "Levels/Undo"}, {"LevelsCount", 2}}));
  auto* relaxation = dynamic_cast<M::RelaxationGameMode*>(&Mode());
  ASSERT_NE(relaxation, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Mode().Board() && !Mode().Board()->InteractionBlocked; }));
  ASSERT_NE(view->UndoButton.Get(), nullptr);
  EXPECT_TRUE(view->UndoButton->Object().ActiveInHierarchy());
  EXPECT_FALSE(view->UndoButton->interactable) << "nothing to take back yet";
  auto places = [&] {
    std::multiset<std::tuple<int, int, int, int>> out;
    for (const auto& tile : Mode().Board()->Tiles) {
      const glm::vec3 p = tile->Object().LocalPosition();
      out.emplace(tile->Value, static_cast<int>(std::lround(p.x * 2)), static_cast<int>(std::lround(p.y * 2)),
                  static_cast<int>(std::lround(p.z * 2)));
    }
    return out;
  };
  // The score with its speed chain and multi-match run: every pair of this board has one face,
  // so two quick matches raise both.
  auto chains = [&] {
    const M::ScoreController& score = *Mode().ScoreController;
    return std::tuple{score.Score(), score.HighestScore(), score.SpeedBonusCounter(), score.MultyMatchCounter(),
                      score.TotalSpeedBonusChain(), score.TotalMultiMatchBonusChain()};
  };
  const auto atStart = places();
  const auto chainsAtStart = chains();
  ASSERT_TRUE(PlayPair());
  Step(20);
  const auto afterOne = places();
  const auto chainsAfterOne = chains();
  ASSERT_TRUE(PlayPair());
  Step(20);
  ASSERT_EQ(Mode().Board()->Tiles.size(), 2u);
  EXPECT_EQ(relaxation->UndoSteps(), 2u);
  EXPECT_TRUE(view->UndoButton->interactable);
  EXPECT_GT(Mode().ScoreController->SpeedBonusCounter(), std::get<2>(chainsAfterOne)) << "the second match extends the chain";
  EXPECT_EQ(Mode().ScoreController->MultyMatchCounter(), 2) << "and the run of one face";

  Click(view->UndoButton->Object());
  EXPECT_EQ(places(), afterOne);
  EXPECT_EQ(chains(), chainsAfterOne);
  Engine().Input().ScheduleKey(NextFrame(), platform::Key::LeftControl, 3);
  Engine().Input().ScheduleKey(NextFrame() + 1, platform::Key::Z);
  Step(3);
  EXPECT_EQ(places(), atStart);
  EXPECT_EQ(chains(), chainsAtStart);
  // The first match opened the speed window; taken back, the next match opens a new one and
  // scores as the first match did.
  const int firstPoints = std::get<0>(chainsAfterOne) - std::get<0>(chainsAtStart);
  EXPECT_EQ(relaxation->UndoSteps(), 0u);
  EXPECT_FALSE(view->UndoButton->interactable);
  // The pairs grow back to their size, stand in their cells and play on.
  Step(static_cast<int>(M::TilesGroupController::kPutBackSeconds / kFrame) + 2);
  for (const auto& tile : Mode().Board()->Tiles) EXPECT_EQ(tile->Object().LocalScale(), glm::vec3(1.0f));
  EXPECT_TRUE(Mode().Board()->StateInStep());
  EXPECT_FALSE(relaxation->UndoLastMatch()) << "nothing more to take back";
  ASSERT_TRUE(PlayPair());
  Step(20);
  EXPECT_EQ(std::get<0>(chains()) - std::get<0>(chainsAtStart), firstPoints);
  EXPECT_EQ(chains(), chainsAfterOne);
  EXPECT_EQ(relaxation->UndoSteps(), 1u);
  // A new puzzle starts without history.
  ASSERT_TRUE(PlayPair());
  Step(20);
  ASSERT_TRUE(PlayPair());
  ASSERT_TRUE(RunUntil([&] { return Mode().CurrentLevel == 2 && Mode().Board() && !Mode().Board()->InteractionBlocked; }));
  EXPECT_EQ(relaxation->UndoSteps(), 0u);
  EXPECT_FALSE(view->UndoButton->interactable);
}

TEST_F(GameViewTest, OnlyTheRelaxationModeShowsTheUndoButton) {
  OpenAndPlay(Kind("NoUndo", M::GameModeType::Dash, true));
  ASSERT_NE(view->UndoButton.Get(), nullptr);
  EXPECT_FALSE(view->UndoButton->Object().ActiveInHierarchy());
  EXPECT_TRUE(view->HintButton->Object().ActiveInHierarchy());
}


// Play by keyboard alone: I, J, K and L move the cursor over the tiles the player sees (it
// shows as the hover light), Enter presses the tile under it as a click does: a free tile is
// selected, a blocked one refused with a shake, and a second free tile of the face matches.
TEST_F(GameViewTest, TheKeyboardCursorWalksTheShownTilesAndEnterPressesLikeAClick) {
  WriteCatalogue("Levels/Cursor", {{"1", 1, {"1111"}}, {"2", 1, {"1111"}}});
  OpenAndPlay(Configuration("Cursor", {{"LevelsSource", "Levels/Cursor"}}));
  ASSERT_TRUE(RunUntil([&] { return Board() && !Board()->InteractionBlocked; }));
  auto* cursor = tilesController->Object().GetComponent<M::TileCursor>();
  ASSERT_NE(cursor, nullptr);
  auto key = [&](platform::Key k) {
    Engine().Input().ScheduleKey(NextFrame(), k);
    Step(2);
  };
  auto shakes = [](M::Tile& tile) {
    const auto& history = tile.GetAnimationController()->TriggerHistory();
    return std::count(history.begin(), history.end(), "shake");
  };
  EXPECT_EQ(cursor->Current(), nullptr);
  key(platform::Key::L);
  ASSERT_NE(cursor->Current(), nullptr) << "the first step puts the cursor on a tile";
  EXPECT_EQ(cursor->Current()->TargetEmission(), M::Tile::kHoverEmission);
  // To the left end of the row as the screen shows it: an end, so a free tile.
  for (int i = 0; i < 4; ++i) key(platform::Key::J);
  M::Tile* end = cursor->Current();
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->IsBlocked());
  key(platform::Key::Enter);
  EXPECT_EQ(Board()->SelectedTile(), end);
  EXPECT_EQ(end->State, M::TileState::Selected);
  // The next tile to the right is in the middle of the row: blocked, refused with a shake.
  key(platform::Key::L);
  M::Tile* middle = cursor->Current();
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(middle, end);
  EXPECT_TRUE(middle->IsBlocked());
  const auto before = shakes(*middle);
  key(platform::Key::Space);
  EXPECT_EQ(shakes(*middle), before + 1);
  EXPECT_NE(middle->State, M::TileState::Selected);
  // The far end: two more steps; back to the first end, select it, and match the pair.
  key(platform::Key::L);
  key(platform::Key::L);
  M::Tile* other = cursor->Current();
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->IsBlocked());
  EXPECT_NE(other, end);
  key(platform::Key::L);
  EXPECT_EQ(cursor->Current(), other) << "nothing further right: the cursor stays";
  for (int i = 0; i < 3; ++i) key(platform::Key::J);
  ASSERT_EQ(cursor->Current(), end);
  if (Board()->SelectedTile() != end) key(platform::Key::Enter);
  if (Board()->SelectedTile() != end) key(platform::Key::Enter);
  ASSERT_EQ(Board()->SelectedTile(), end);
  // A click on the hint button leaves it no keys: Enter still presses the tile under the cursor.
  Click(view->HintButton->Object());
  const int hints = Mode().HintsUsed;
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(Engine().Widgets().ShownFocus(), nullptr);
  for (int i = 0; i < 3; ++i) key(platform::Key::L);
  ASSERT_EQ(cursor->Current(), other);
  key(platform::Key::Enter);
  EXPECT_EQ(Board()->Tiles.size(), 2u) << "the two ends matched";
  EXPECT_EQ(Mode().HintsUsed, hints) << "Enter pressed the hint button again";
  // The matched tile under the cursor is gone: the cursor lets go and starts again in the middle.
  Step(5);
  EXPECT_EQ(cursor->Current(), nullptr);
  key(platform::Key::I);
  EXPECT_NE(cursor->Current(), nullptr);
}

}  // namespace
