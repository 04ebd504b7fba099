// The game-over views built from the game's layouts: the template by result type, the rows and
// titles, the buttons and the back key with the records they leave with, and the collection
// pack's stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

#include "modes/GameController.h"
#include "modes/OriginModeAudioClips.h"
#include "modes/PlainGameMode.h"
#include "modes/PlainGameModeInfo.h"
#include "platform/anim/AnimationController.h"
#include "platform/device/DeviceInfo.h"
#include "ui/DashGameOverView.h"
#include "ui/OriginGameOverView.h"
#include "ui/StatisticGameOverView.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using Row = std::pair<std::string, std::string>;
using Rows = std::vector<Row>;

// Every key the views ask for shows as "[key]"; the headline has its parameter.
const char* const kGameOverKeys[] = {
    "ScoreColon.Text", "HighScoreColon.Text", "TotalSurvivalTime", "LongestSpeedChain_Colon",
    "LongestMultiMatchChain_Colon", "PuzzlesClearedColon.Text", "TimeLeftColon.Text", "PackColon", "YouWinExclamation", "TimesUpExclamation", "Tip_Title",
    "Help_OriginalMode_Tips_1", "PlayAgain.Content", "HomeButton.Content", "Continue.Content", "ZenMode",
    "Help_ZenMode_Overview"};

// HighScore is set to 40, a number that appears in no expected row. A view that printed this field
// instead of the better of Score and BestScore would therefore fail. LevelsPassed feeds the
// headline, and the other fields feed the rows.
std::shared_ptr<DashGameOverInfo> DashResult(int score, int best) {
  auto info = std::make_shared<DashGameOverInfo>(false);
  info->Score = score;
  info->BestScore = best;
  info->HighScore = 40;
  info->LevelsPassed = 7;
  info->TotalSurvivalTime = 75.4f;
  info->SpeedBonusChain = 5;
  info->MultiMatchChain = 3;
  return info;
}

// A win clears 6 of 6 puzzles and a loss 4 of 6. The stars are set apart from the outcome, so a
// test can ask for a loss with a star or a win without any.
std::shared_ptr<OriginGameOverInfo> OriginResult(bool won, int stars) {
  auto info = std::make_shared<OriginGameOverInfo>(won);
  info->Score = 830;
  info->BestScore = 910;
  info->PuzzlesClearedCount = won ? 6 : 4;
  info->PuzzlesTotalCount = 6;
  info->CollectionName = "Pack_Flowers";
  info->TimeLeft = 42.9f;
  info->StarsCount = stars;
  return info;
}

// The score beats the earlier best, so the high-score row has to show 5210 and not the stored
// 4800.
std::shared_ptr<RelaxationGameOverInfo> RelaxationResult() {
  auto info = std::make_shared<RelaxationGameOverInfo>(true);
  info->Score = 5210;
  info->BestScore = 4800;
  return info;
}

// An endless result of a kind of its own: it takes the endless view.
class SprintGameOverInfo : public DashGameOverInfo {};

class GameOverViewsTest : public viewstest::ViewsTest {
 protected:
  GameOverViewsTest() {
    // The star animation comes from the game's own content, so the star tests run on the real
    // timings. Overwriting is needed because copy_file otherwise reports an error when the target
    // already exists.
    std::filesystem::copy_file(std::filesystem::path(MOSARO_SOURCE_DIR) / "content/Animations/GameOverStars.json",
                               ContentDir() / "Animations/GameOverStars.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The headline is added separately because a bracketed key has no place for a number. With
    // "Cleared {0}!" and 7 levels passed, the title reads "Cleared 7!".
    viewstest::TestTexts texts = viewstest::BracketedKeyTexts(kGameOverKeys);
    texts.emplace_back("PuzzlesClearedHeadline", "Cleared {0}!");
    viewstest::WriteTestLocalization(ContentDir(), Engine(), texts);
  }
  // The override sits on the shared device object and not in the fixture, so it would carry over
  // into the next test if it were not cleared here.
  ~GameOverViewsTest() override { platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt); }

  // A view for the result, with its exits and restarts recorded.
  StatisticGameOverView& Show(const GameOverInfo& info) {
    GameOverView* view = GameOverView::Create(info);
    EXPECT_NE(view, nullptr);
    // The results passed to Show all get a view built on the statistic class. A result without a
    // view gives null, so that case calls Create directly.
    auto* statistic = dynamic_cast<StatisticGameOverView*>(view);
    EXPECT_NE(statistic, nullptr);
    // The handlers write into the fixture, so what they record outlives the view and can be read
    // after it is dismissed.
    statistic->OnExitAction.Subscribe([this](const TransitionInfoPtr& record) { exits.push_back(record); });
    statistic->OnRestartAction.Subscribe([this] { ++restarts; });
    return *statistic;
  }

  // The rows in the order they stand, top to bottom.
  static Rows RowsOf(const StatisticGameOverView& view) {
    Rows rows;
    // Follows the order of the children, which need not be the order on screen; the row test
    // compares positions separately. Each child must hold both named text objects.
    for (platform::SceneObject* row : view.StatsHolder->Object().Children()) {
      auto* title = row->FindChild("StatTitle")->GetComponent<platform::TextWidget>();
      auto* value = row->FindChild("StatValue")->GetComponent<platform::TextWidget>();
      rows.emplace_back(title->Text(), value->Text());
    }
    return rows;
  }

  // Records the views left with, oldest first. It gathers across views, so the loops clear it
  // before each case.
  std::vector<TransitionInfoPtr> exits;
  // Counts restarts over the whole test and is not cleared between cases, so a zero also covers
  // the cases before.
  int restarts = 0;
};

TEST_F(GameOverViewsTest, CreateChoosesTheTemplateByTheResultType) {
  struct Case {
    const char* what;
    std::shared_ptr<GameOverInfo> info;
    const char* objectName;
    // A plain function pointer, which is enough because the lambdas below capture nothing.
    bool (*isExpectedClass)(GameOverView*);
  };
  const Case cases[] = {
      {"endless", DashResult(10, 0), "DashGameOverView",
       [](GameOverView* v) { return dynamic_cast<DashGameOverView*>(v) != nullptr; }},
      {"a subclass of endless", std::make_shared<SprintGameOverInfo>(), "DashGameOverView",
       [](GameOverView* v) { return dynamic_cast<DashGameOverView*>(v) != nullptr; }},
      {"collection", OriginResult(false, 0), "OriginGameOverView",
       [](GameOverView* v) { return dynamic_cast<OriginGameOverView*>(v) != nullptr; }},
      {"relaxation", RelaxationResult(), "RelaxationGameOverView",
       [](GameOverView* v) {
         // Compares the exact type. The endless and collection views are statistic views too, so a
         // dynamic_cast would accept them here by mistake.
         return typeid(*v) == typeid(StatisticGameOverView);
       }},
  };
  for (const Case& c : cases) {
    GameOverView* view = GameOverView::Create(*c.info);
    ASSERT_NE(view, nullptr) << c.what;
    EXPECT_EQ(view->Object().Name(), c.objectName) << c.what;
    EXPECT_TRUE(c.isExpectedClass(view)) << c.what;
    EXPECT_EQ(view->Object().Parent(), &canvas->Object()) << c.what;
    EXPECT_TRUE(UIManager::Instance().IsViewRegistered(*view)) << c.what;
    // A dismissal without duration and one frame take the view away before the next case. The
    // check for an empty modal list after the loop depends on it.
    view->Dismiss(0.0f);
    Step();
  }

  // A result kind without a view of its own shows nothing.
  log.Clear();
  // The log was emptied just before, so the error found below must come from this call. The result
  // is a win with a score, yet its type matches no template, and Create answers with null and
  // leaves no modal behind.
  EXPECT_EQ(GameOverView::Create(ScoredGameOverInfo(true)), nullptr);
  EXPECT_TRUE(UIManager::Instance().ModalViews().empty());
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "no game-over view"));
}

TEST_F(GameOverViewsTest, EachResultShowsItsRowsInOrderWithItsTitleAndTip) {
  // The tip is put together from two texts with a colon between them, so both keys have to be
  // looked up.
  const std::string originalTip = "[Tip_Title]: [Help_OriginalMode_Tips_1]";
  struct Case {
    const char* what;
    std::shared_ptr<GameOverInfo> info;
    Rows rows;
    std::optional<std::string> title;  // none: hidden
    std::string tip;
  };
  // The endless best of 900 loses to 1200, while the collection's 910 beats 830. Seconds are cut,
  // not rounded: 75.4 gives 01:15 and 42.9 gives 00:42. "Pack_Flowers" has no test text and shows
  // with its underscore turned into a space. The title follows the outcome and not the stars: the
  // loss has one star and still says time is up, the win has none and still says you win.
  const Case cases[] = {
      {"endless", DashResult(1200, 900),
       {{"[ScoreColon.Text]", "1200"},
        {"[HighScoreColon.Text]", "1200"},
        {"[TotalSurvivalTime]", "01:15"},
        {"[LongestSpeedChain_Colon]", "5"},
        {"[LongestMultiMatchChain_Colon]", "3"}},
       "Cleared 7!", originalTip},
      {"collection", OriginResult(false, 1),
       {{"[ScoreColon.Text]", "830"},
        {"[HighScoreColon.Text]", "910"},
        {"[PuzzlesClearedColon.Text]", "4"},
        {"[TimeLeftColon.Text]", "00:42"},
        {"[PackColon]", "Pack Flowers"}},
       "[TimesUpExclamation]", originalTip},
      {"collection won", OriginResult(true, 0),
       {{"[ScoreColon.Text]", "830"},
        {"[HighScoreColon.Text]", "910"},
        {"[PuzzlesClearedColon.Text]", "6"},
        {"[TimeLeftColon.Text]", "00:42"},
        {"[PackColon]", "Pack Flowers"}},
       "[YouWinExclamation]", originalTip},
      // The relaxation view keeps its template's title and tip.
      {"relaxation", RelaxationResult(),
       {{"[ScoreColon.Text]", "5210"}, {"[HighScoreColon.Text]", "5210"}},
       "[ZenMode]", "[Help_ZenMode_Overview]"},
  };
  for (const Case& c : cases) {
    StatisticGameOverView& view = Show(*c.info);
    // One frame passes before anything is read, because the positions compared further down come
    // from the layout.
    Step();
    EXPECT_EQ(RowsOf(view), c.rows) << c.what;
    // Stops the test here if either text is missing, since both are dereferenced below.
    ASSERT_TRUE(view.Title && view.TipText) << c.what;
    EXPECT_EQ(view.Title->Object().ActiveSelf(), c.title.has_value()) << c.what;
    if (c.title) {
      EXPECT_EQ(view.Title->Text(), *c.title) << c.what;
    }
    EXPECT_EQ(view.TipText->Text(), c.tip) << c.what;
    // The layout stacks the rows downwards.
    const auto holder = view.StatsHolder->Object().Children();
    // Starts at the second row and compares it with the one above. Screen y grows upwards, so a
    // lower row has the smaller value, and two rows at the same height fail as well.
    for (size_t i = 1; i < holder.size(); ++i) {
      EXPECT_LT(viewstest::ScreenCenter(*holder[i]).y, viewstest::ScreenCenter(*holder[i - 1]).y) << c.what;
    }
    view.Dismiss(0.0f);
    Step();
  }
}

TEST_F(GameOverViewsTest, TheHighScoreIsTheBetterOfThisGameAndTheBestBefore) {
  struct Case {
    int score, best;
    const char* shown;
  };
  // Covers a new best, a best that stands, and a first game without points, where the row shows
  // "0" and is not left blank.
  for (const Case& c : {Case{1200, 900, "1200"}, Case{1200, 1500, "1500"}, Case{0, 0, "0"}}) {
    StatisticGameOverView& view = Show(*DashResult(c.score, c.best));
    // Makes sure that index 1, the high-score row, exists before it is read.
    ASSERT_GE(RowsOf(view).size(), 2u);
    EXPECT_EQ(RowsOf(view)[1], (Row{"[HighScoreColon.Text]", c.shown})) << c.score << " vs " << c.best;
    view.Dismiss(0.0f);
    Step();
  }
}

TEST_F(GameOverViewsTest, DurationsShowAsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 59.99 stays at 00:59 because the fraction is dropped. 3675 seconds are 61 minutes and 15
  // seconds; the full hour falls away and 01:15 remains, the same text as for 75.4. A negative
  // time is shown as zero.
  const Case cases[] = {{75.4f, "01:15"}, {0.0f, "00:00"}, {59.99f, "00:59"}, {600.0f, "10:00"},
                        // The minutes of the hour, as on a clock.
                        {3675.0f, "01:15"},
                        {-3.0f, "00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(StatisticGameOverView::FormatMinutesSeconds(c.seconds), c.shown) << c.seconds;
  }
}

// What the home button (and the back key) leaves with, per result.
struct ExitCase {
  const char* what;
  std::shared_ptr<GameOverInfo> info;
  // False just for a won pack, which offers the way onward and no second try.
  bool playAgainShown;
  // The text expected on the exit button, which changes with the result although the button stays
  // the same.
  const char* homeCaption;
  // Checks the record.
  void (*expectRecord)(const TransitionInfoPtr&);
};

// The daily record derives from the menu record and would pass the first cast too, so the last
// check rules it out by type.
void ExpectModePicker(const TransitionInfoPtr& record) {
  const auto* menu = dynamic_cast<const MainMenuTransitionInfo*>(record.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Point, MainMenuTransitionInfo::MenuPoint::ModePicker);
  EXPECT_EQ(dynamic_cast<const DailyMainMenuTransitionInfo*>(record.get()), nullptr);
}

// Leaving after a loss opens the page of packs without announcing a pack: the flag is off and the
// name is empty.
void ExpectPacksPage(const TransitionInfoPtr& record) {
  const auto* origin = dynamic_cast<const OriginTransitionInfo*>(record.get());
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->ScreenMode, OriginTransitionInfo::ShowMode::Levels);
  EXPECT_FALSE(origin->ShowLevelOpened);
  EXPECT_EQ(origin->LevelName, "");
}

// The name and the 2 stars come from the result built for the won case, so this shows that they
// travel from the result into the record.
void ExpectPackJustWon(const TransitionInfoPtr& record) {
  const auto* origin = dynamic_cast<const OriginTransitionInfo*>(record.get());
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->ScreenMode, OriginTransitionInfo::ShowMode::Levels);
  EXPECT_TRUE(origin->ShowLevelOpened);
  EXPECT_EQ(origin->LevelName, "Pack_Flowers");
  EXPECT_EQ(origin->LevelStarsEarned, 2);
}

// Builds new results on each call, so the button test and the back-key test share the expectations
// but no result object.
std::vector<ExitCase> GameOverExitCases() {
  return {
      {"endless", DashResult(300, 200), true, "[HomeButton.Content]", ExpectModePicker},
      {"relaxation", RelaxationResult(), true, "[HomeButton.Content]", ExpectModePicker},
      {"lost pack", OriginResult(false, 0), true, "[HomeButton.Content]", ExpectPacksPage},
      {"won pack", OriginResult(true, 2), false, "[Continue.Content]", ExpectPackJustWon},
  };
}

TEST_F(GameOverViewsTest, TheHomeButtonLeavesOnceWithTheRecordOfTheResult) {
  for (const ExitCase& c : GameOverExitCases()) {
    exits.clear();
    StatisticGameOverView& view = Show(*c.info);
    // The handle turns empty once the view is destroyed. After the click only the handle may be
    // asked, as the reference then points to a view that is gone.
    platform::Handle<StatisticGameOverView> handle(view);
    Step();
    ASSERT_TRUE(view.RestartButton() && view.ExitButton()) << c.what;
    // Asks for activity in the hierarchy, so the button also counts as hidden when one of its
    // parents is switched off.
    EXPECT_EQ(view.RestartButton()->Object().ActiveInHierarchy(), c.playAgainShown) << c.what;
    if (c.playAgainShown) {
      EXPECT_EQ(view.RestartText()->Text(), "[PlayAgain.Content]") << c.what;
    }
    EXPECT_EQ(view.ExitText()->Text(), c.homeCaption) << c.what;

    Click(view.ExitButton()->Object());
    // Exactly one record: a button that fired twice would leave the scene twice. The stop also
    // protects the access to the first element below.
    ASSERT_EQ(exits.size(), 1u) << c.what;
    // The record checks sit in helper functions, whose failures would not say which case was
    // running without this trace.
    SCOPED_TRACE(c.what);
    c.expectRecord(exits[0]);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(handle) << "dismissed";
    EXPECT_TRUE(UIManager::Instance().ModalViews().empty());
  }
}

TEST_F(GameOverViewsTest, TheBackKeyActsAsHomeAndIsGivenBackAfterwards) {
  int screenBack = 0;
  // Stands for the screen's own back handler. It is subscribed before any view opens, so it would
  // count each press that the view on top lets through.
  input->OnEscCliced.Subscribe([&] { ++screenBack; });
  for (const ExitCase& c : GameOverExitCases()) {
    exits.clear();
    platform::Handle<StatisticGameOverView> handle(Show(*c.info));
    Step();
    PressBack();
    ASSERT_EQ(exits.size(), 1u) << c.what;
    SCOPED_TRACE(c.what);
    c.expectRecord(exits[0]);
    EXPECT_FALSE(handle);
    EXPECT_EQ(screenBack, 0) << "the view answered the back key";
  }
  // With the last view gone, the next press reaches the screen. The list still holds the single
  // record of the last case, so this press made no view leave again.
  PressBack();
  EXPECT_EQ(screenBack, 1);
  EXPECT_EQ(exits.size(), 1u);
}

TEST_F(GameOverViewsTest, PlayAgainRestartsOnceAndDismisses) {
  int screenBack = 0;
  input->OnEscCliced.Subscribe([&] { ++screenBack; });
  StatisticGameOverView& view = Show(*DashResult(100, 50));
  platform::Handle<StatisticGameOverView> handle(view);
  Step();
  Click(view.RestartButton()->Object());
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(exits.empty());
  EXPECT_FALSE(handle);
  // Restarting has to release the back key just as leaving does, or this press would never reach
  // the screen.
  PressBack();
  EXPECT_EQ(screenBack, 1) << "the back key went back to the screen";
}

TEST_F(GameOverViewsTest, ShareRunsItsHandlerAndDismisses) {
  StatisticGameOverView& view = Show(*RelaxationResult());
  platform::Handle<StatisticGameOverView> handle(view);
  int shares = 0;
  view.OnShareAction.Subscribe([&] { ++shares; });
  Step();
  // Called directly and not through a button. The outcome is read one frame later: the handler ran
  // once, and sharing counts neither as a restart nor as an exit.
  view.Share();
  Step();
  EXPECT_EQ(shares, 1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(exits.empty());
}

// A collection game in progress: the game controller with a mode whose clips are the
// collection mode's, each star sound a clip of its own name.
class GameOverStarsTest : public GameOverViewsTest {
 protected:
  GameOverStarsTest() {
    // The content store takes ownership and returns a reference of a general type, hence the cast.
    // The reference remains usable after the pointer has been handed over.
    auto& info = static_cast<PlainGameModeInfo&>(
        Engine().Content().Adopt("Modes/StarsTest", std::make_unique<PlainGameModeInfo>()));
    info.ModeKind = GameModeType::Origin;
    auto& clips = static_cast<OriginModeAudioClips&>(
        Engine().Content().Adopt("Audio/StarsTestClips", std::make_unique<OriginModeAudioClips>()));
    // Each clip is named after its field, so the name in the audio history tells which star count
    // was chosen.
    clips.StarPopOn1.Set(std::make_shared<platform::AudioClip>("StarPopOn1"));
    clips.StarPopOn2.Set(std::make_shared<platform::AudioClip>("StarPopOn2"));
    clips.StarPopOn3.Set(std::make_shared<platform::AudioClip>("StarPopOn3"));
    controller = &World().CreateObject("Game").AddComponent<GameController>();
    controller->GameMode = std::make_unique<PlainGameMode>(info);
    // Only the address is stored here; the clips belong to the content store.
    controller->GameMode->AudioClips = &clips;
    Step();
    // Setting up the scene may leave sounds in the history, and they would be mixed with those of
    // the first view.
    Engine().Audio().ClearHistory();
  }

  // Reading also empties the history, so each call returns what was played since the one before.
  // An empty result therefore means that nothing new has sounded.
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> names;
    for (const auto& sound : Engine().Audio().History()) names.push_back(sound.clip);
    Engine().Audio().ClearHistory();
    return names;
  }

  GameController* controller = nullptr;
};

TEST_F(GameOverStarsTest, TheStarsSoundAtOnceAndShowAfterASecond) {
  struct Case {
    int stars;
    std::vector<std::string> sounds;
  };
  // One sound is chosen by the number of stars, not one for each star: three stars play only
  // StarPopOn3, and none play nothing.
  const Case cases[] = {{3, {"StarPopOn3"}}, {2, {"StarPopOn2"}}, {1, {"StarPopOn1"}}, {0, {}}};
  for (const Case& c : cases) {
    StatisticGameOverView& view = Show(*OriginResult(c.stars > 0, c.stars));
    auto* stars = view.Object().FindChild("StarsHolder")->GetComponent<platform::AnimationController>();
    ASSERT_NE(stars, nullptr);
    // No frame has passed since the view was made, so the sound must have started during its
    // creation.
    EXPECT_EQ(TakeSounds(), c.sounds) << c.stars << " stars";

    Step(54);  // 0.9 s
    // The animation still waits while the sound has already played. After 12 more frames, 1.1
    // seconds in all, the count has to be set.
    EXPECT_EQ(stars->GetInteger("stars_count"), 0) << c.stars << " stars";
    Step(12);
    EXPECT_EQ(stars->GetInteger("stars_count"), c.stars) << c.stars << " stars";
    EXPECT_TRUE(TakeSounds().empty()) << "the sound is played once";

    // The stars pop in one by one and stay; the others stay hidden.
    Step(90);
    // A further 90 frames, 1.5 seconds, let the animation finish. With two stars, the first and
    // second end at scale 1 and the third stays at 0.
    for (int i = 1; i <= 3; ++i) {
      const float scale = view.Object().FindChild("StarsHolder/Star" + std::to_string(i))->LocalScale().x;
      EXPECT_FLOAT_EQ(scale, i <= c.stars ? 1.0f : 0.0f) << c.stars << " stars, star " << i;
    }
    view.Dismiss(0.0f);
    Step();
  }
}

TEST_F(GameOverStarsTest, AStarredPackOutsideACollectionGameShowsItsStarsWithoutSound) {
  // The controller remains but has no mode, so there are no mode clips to take a star sound from.
  // The view must cope with that and still show the stars.
  controller->GameMode.reset();
  StatisticGameOverView& view = Show(*OriginResult(true, 3));
  EXPECT_TRUE(TakeSounds().empty());
  // 66 frames are 1.1 seconds, just past the one-second delay.
  Step(66);
  EXPECT_EQ(view.Object().FindChild("StarsHolder")->GetComponent<platform::AnimationController>()->GetInteger("stars_count"), 3);
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
