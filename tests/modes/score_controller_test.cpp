/*
 * Checks how a run of matches turns into points, bonus chains and achievements. Tests feed a
 * ScoreController matches of chosen values and step the frame loop in quarter seconds, which ticks
 * the clock that its time windows hang on. Results come back through the counters, through lists
 * filled by event listeners, and through a recording games service. Matches scored without a step
 * between them fall at the same moment, so no window can run out between them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/TileStyle.h"
#include "board/TilesMatchInfo.h"
#include "core/GameTimer.h"
#include "modes/GameSceneServices.h"
#include "modes/ScoreController.h"
#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/EngineFixture.h"

namespace {

using Velonti::Mosaro::GameTimer;
using Velonti::Mosaro::ScoreController;
using Velonti::Mosaro::ScoredMatch;
using Velonti::Mosaro::ScoreProgress;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// Forwards the frame clock to the timer each frame. The pointer is used unchecked, so it has to be
// set before the first frame; the fixture does so as it adds the component.
struct ScoreClockDriver : platform::Component {
  GameTimer* timer = nullptr;
  void OnUpdate() override { timer->Tick(Object().Graph().GetClock()); }
};

// A pair of ordinary tiles of one value, each worth the cost.
ScoredMatch Pair(int value, int cost = 10) { return {value, false, cost, cost, true}; }
// At the default cost both kinds of pair are worth 10 + 10 = 20, the base of the expected scores
// below. They differ only in the gem flag.
ScoredMatch GemPair(int value, int cost = 10) { return {value, true, cost, cost, true}; }

// A running unlimited clock ticked by the frame loop, a score with a 1 s speed window, and a
// recording games service behind the achievements.
class ScoreTest : public testsupport::EngineTest {
 protected:
  // A quarter has an exact binary form, so four frames add up to exactly the 1 s speed window and
  // eight to the 2 s lightning window, without rounding at the edge.
  static constexpr double kQuarter = 0.25;

  ScoreTest() {
    auto service = std::make_unique<platform::RecordingGamesService>();
    // The manager takes ownership in the next line, so the plain pointer is fetched first. It
    // stays valid until the destructor resets the manager.
    games = service.get();
    SocialPlatformsManager::Instance().SetProvider(std::move(service));
    World().CreateObject("clock").AddComponent<ScoreClockDriver>().timer = &timer;
    timer.StartTimer();
    ReportAchievements(score);
  }
  // What a score earns goes to the games service through the scene's services, as a mode
  // connects it.
  void ReportAchievements(ScoreController& s) {
    s.OnAchievementEarned.Subscribe([this](Velonti::Mosaro::SocialServices::MosaroAchievements achievement) {
      services.SendAchievementProgress(achievement, 100.0);
    });
  }
  // The manager is a singleton and outlives the test; without the reset the next test would find
  // this one's recording service in it.
  ~ScoreTest() override { SocialPlatformsManager::ResetInstance(); }

  // Listens to every event of a controller.
  void Listen(ScoreController& s) {
    // Only events fired after this call are recorded. Calling it late, as the reset and restore
    // tests do, leaves earlier matches out of the lists.
    s.OnSpeedBonus.Subscribe([this](int n) { speedBonus.push_back(n); });
    s.OnSpeedBonusTilesInfo.Subscribe([this](int n, const Velonti::Mosaro::TilesMatchInfo& m) {
      tilesInfo.push_back(std::to_string(n) + ":" + (m.FirstTile ? std::to_string(m.FirstTile->Value) : "-"));
    });
    s.OnMultyMatch.Subscribe([this](int n) { multy.push_back(n); });
    s.OnScoreChange.Subscribe([this](int n) { scores.push_back(n); });
    s.OnSpeedBonusLoss.Subscribe([this](int n) { losses.push_back(n); });
  }
  // The achievements reported so far.
  Strings Achievements() const {
    // The list holds every report since the test began and is never emptied, so comparisons spell
    // out the whole history. Each call also checks that the reports are progress reports of 100.
    Strings ids;
    for (const auto& report : games->Reports()) {
      EXPECT_EQ(report.kind, platform::RecordingGamesService::Report::Kind::Progress);
      EXPECT_EQ(report.progress, 100.0);
      ids.push_back(report.id);
    }
    return ids;
  }

  Velonti::Mosaro::GameSceneServices services;
  // Order of declaration matters: the score is built from the timer, so the timer has to come
  // first, and it is then also destroyed after the score.
  GameTimer timer{0.0f};
  ScoreController score{timer, 1.0f, 0};
  platform::RecordingGamesService* games = nullptr;
  Ints speedBonus, multy, scores, losses;
  Strings tilesInfo;
};

TEST_F(ScoreTest, TheFirstMatchOfAFreshControllerCarriesZeroAndScoresOnce) {
  Listen(score);
  // A real pair of tiles, worth their style's cost.
  Velonti::Mosaro::TileStyle style;
  style.ScoreCost = 10;
  auto& a = World().CreateObject("a").AddComponent<Velonti::Mosaro::Tile>();
  auto& b = World().CreateObject("b").AddComponent<Velonti::Mosaro::Tile>();
  a.Style = &style;
  b.Style = &style;
  a.Value = b.Value = 7;
  score.ScoreMatch(Velonti::Mosaro::TilesMatchInfo(&a, &b));
  // The first match carries 0, not 1, because nothing has been chained yet, although the counter
  // stands at 1 and the points are 20 x 1.
  EXPECT_EQ(speedBonus, (Ints{0}));
  EXPECT_EQ(tilesInfo, (Strings{"0:7"}));
  EXPECT_EQ(multy, (Ints{1}));
  EXPECT_EQ(scores, (Ints{20}));
  EXPECT_EQ(score.SpeedBonusCounter(), 1);
  EXPECT_EQ(score.HighestScore(), 20);

  // The window after a single match runs out with 1.
  Step(4, kQuarter);
  // A window that saw a single match still reports its loss with the counter's value, 1, while the
  // chain total stays 0.
  EXPECT_EQ(losses, (Ints{1}));
  EXPECT_EQ(score.TotalSpeedBonusChain(), 0);
}

// Both lists run in parallel: points[i] is what match i alone adds, not the running total.
struct PointsCase {
  const char* name;
  Ints values;
  Ints points;
};
// GoogleTest finds this overload and prints the name instead of the raw bytes of the struct.
void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }

class PointsTest : public ScoreTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsTest, PointsAreCostsTimesSpeedChainPlusRun) {
  const PointsCase& c = GetParam();
  int total = 0;
  for (size_t i = 0; i < c.values.size(); ++i) {
    const int before = score.Score();
    score.ScoreMatch(Pair(c.values[i]));
    EXPECT_EQ(score.Score() - before, c.points[i]) << "match " << i;
    total += c.points[i];
    if (score.HighestScore() < c.points[i]) ADD_FAILURE() << "highest below a match's points";
  }
  EXPECT_EQ(score.Score(), total);
}

// A run counts only from its second match on. In SecondOfARun the first two matches differ and pay
// 20 x 1 and 20 x 2; the third repeats the value and pays 20 x (3 + 2) = 100. The names become
// part of the test names, so they may not contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Chains, PointsTest,
    ::testing::Values(
        // Third step of the speed chain, second match of a value in a row: 20 x (3 + 2).
        PointsCase{"SecondOfARun", {1, 2, 2}, {20, 40, 100}},
        PointsCase{"NoRun", {1, 2, 3}, {20, 40, 60}},
        PointsCase{"LongRun", {4, 4, 4}, {20, 20 * (2 + 2), 20 * (3 + 3)}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScoreTest, AChainLivesWhileItsWindowIsRefreshedAndFreezesWithTheClock) {
  Listen(score);
  score.ScoreMatch(Pair(1));
  Step(3, kQuarter);
  score.ScoreMatch(Pair(2));  // 0.75 s later: the window restarts
  Step(3, kQuarter);
  score.ScoreMatch(Pair(3));
  // The third match comes 1.5 s after the first, beyond a single window of 1 s. It still reaches 3
  // because the second match restarted the window.
  EXPECT_EQ(speedBonus, (Ints{0, 2, 3}));

  timer.PauseTimer();
  // Ten seconds of frames pass while the clock is paused. The window hangs on that clock, so the
  // next match still continues the chain.
  Step(40, kQuarter);
  timer.ResumeTimer();
  score.ScoreMatch(Pair(4));
  EXPECT_EQ(score.SpeedBonusCounter(), 4);
  EXPECT_EQ(score.TotalSpeedBonusChain(), 3);
  EXPECT_TRUE(losses.empty());

  Step(4, kQuarter);
  // The loss reports the length the chain had reached, 4, and only then does the counter go back
  // to 1.
  EXPECT_EQ(losses, (Ints{4}));
  EXPECT_EQ(score.SpeedBonusCounter(), 1);
  score.ScoreMatch(Pair(5));  // opens a new window, counter unchanged
  EXPECT_EQ(speedBonus.back(), 1);
}

struct MilestoneCase {
  int milestone;
  Ints counters;  // SpeedBonusCounter when the event fired
};

class MilestoneTest : public ScoreTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(MilestoneTest, FiresOnWholeMultiplesOfThePositiveMilestone) {
  ScoreController s(timer, 1.0f, GetParam().milestone);
  Ints fired;
  // The listener reads the counter while the event fires, which shows that the counter has already
  // been raised by then.
  s.OnSpeedBonusMilestoneEvent.Subscribe([&] { fired.push_back(s.SpeedBonusCounter()); });
  // Sixteen matches at one moment bring the counter to 16, so a milestone of 5 fires at 5, 10 and
  // 15 and one of 7 at 7 and 14. Zero and negative milestones switch the event off.
  for (int i = 0; i < 16; ++i) s.ScoreMatch(Pair(i));
  EXPECT_EQ(fired, GetParam().counters);
}

INSTANTIATE_TEST_SUITE_P(Milestones, MilestoneTest,
                         ::testing::Values(MilestoneCase{5, {5, 10, 15}}, MilestoneCase{7, {7, 14}},
                                           MilestoneCase{0, {}}, MilestoneCase{-3, {}}));

TEST_F(ScoreTest, NimbleAtThirtyAndSupersonicAtOneHundredFiftyEachTimeAChainGetsThere) {
  // One value throughout keeps LightningMatch out, since that needs five different ones. The
  // collection mode is off, so BackToBack cannot appear either.
  for (int i = 1; i <= 29; ++i) score.ScoreMatch(Pair(1));
  EXPECT_TRUE(Achievements().empty());
  score.ScoreMatch(Pair(1));
  EXPECT_EQ(score.SpeedBonusCounter(), 30);
  EXPECT_EQ(Achievements(), (Strings{"Nimble"}));
  EXPECT_TRUE(log.Contains("onProgressReported True"));

  // The loop goes one match past 150, so the list also shows that Supersonic is not repeated by
  // the match after it.
  for (int i = 31; i <= 151; ++i) score.ScoreMatch(Pair(1));
  EXPECT_EQ(Achievements(), (Strings{"Nimble", "Supersonic"}));

  Step(8, kQuarter);  // the chain is lost; the next one earns Nimble again
  for (int i = 1; i <= 30; ++i) score.ScoreMatch(Pair(1));
  EXPECT_EQ(Achievements(), (Strings{"Nimble", "Supersonic", "Nimble"}));
}

struct RunCase {
  const char* name;
  const char* values;  // one letter a match; lower case: a gem replacement tile of that value
  bool collection;
  Ints runs;           // MultyMatchCounter after each match
  Ints backToBackAt;   // matches that reported BackToBack
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunTest : public ScoreTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, RunsOfOneValueAndBackToBackInTheCollectionMode) {
  const RunCase& c = GetParam();
  score.IsCollectionMode = [&] { return c.collection; };
  Listen(score);
  Ints reportedAt;
  int extended = 0;
  for (int i = 0; c.values[i] != '\0'; ++i) {
    const char letter = c.values[i];
    const bool gem = letter >= 'a' && letter <= 'z';
    const int value = gem ? letter - 'a' : letter - 'A';
    // The number of reports before and after a match tells which match earned one; the list of ids
    // alone would not.
    const size_t before = games->Reports().size();
    score.ScoreMatch(gem ? GemPair(value) : Pair(value));
    if (games->Reports().size() > before) reportedAt.push_back(i);
    // Every match fires OnMultyMatch, so the list is not empty here. The total counts the matches
    // that extended a run: AABB gives 2.
    if (multy.back() > 1) ++extended;
  }
  EXPECT_EQ(multy, c.runs);
  EXPECT_EQ(reportedAt, c.backToBackAt);
  for (const auto& id : Achievements()) EXPECT_EQ(id, "BackToBack");
  EXPECT_EQ(score.TotalMultiMatchBonusChain(), extended);
}

// In AABB the run of A reaches 2 at match 1 and the run of B at match 3, which reports BackToBack.
// In AaAA all four share one value: the gem pair falls back to 1, yet the ordinary match after it
// goes on from there to 2, then 3.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RunTest,
    ::testing::Values(RunCase{"TwoPairsBackToBack", "AABB", true, {1, 2, 1, 2}, {3}},
                      RunCase{"ThreePairs", "AABBCC", true, {1, 2, 1, 2, 1, 2}, {3, 5}},
                      // The unrelated match B clears the candidate.
                      RunCase{"BrokenByAnotherValue", "AABCC", true, {1, 2, 1, 1, 2}, {}},
                      RunCase{"OutsideTheCollectionMode", "AABB", false, {1, 2, 1, 2}, {}},
                      // A gem replacement tile never continues a run, whatever its value.
                      RunCase{"GemReplacementBreaksARun", "AaAA", false, {1, 1, 2, 3}, {}},
                      RunCase{"GemReplacementPairs", "aa", false, {1, 1}, {}}),
    [](const auto& info) { return info.param.name; });

struct LightningCase {
  const char* name;
  int framesBeforeFifth;  // quarter seconds of running clock after the fourth value
  bool resetBeforeFifth;
  bool reported;
};
void PrintTo(const LightningCase& c, std::ostream* os) { *os << c.name; }

class LightningTest : public ScoreTest, public ::testing::WithParamInterface<LightningCase> {};

TEST_P(LightningTest, FiveDifferentValuesWithinTwoSecondsOfTheFirst) {
  const LightningCase& c = GetParam();
  score.ScoreMatch(Pair(1));
  // The fourth value arrives at 1.5 s. One more frame puts the fifth at 1.75 s, inside the window;
  // two put it at 2 s, when the window has just closed.
  Step(6, kQuarter);
  for (int value : {2, 2, 3, 1, 4}) score.ScoreMatch(Pair(value));  // repeats do not count
  Step(c.framesBeforeFifth, kQuarter);
  // The reset case lets no further time pass, so only the reset can explain why the fifth value
  // earns nothing.
  if (c.resetBeforeFifth) score.ResetScores();
  score.ScoreMatch(Pair(5));
  EXPECT_EQ(Achievements(), c.reported ? Strings{"LightningMatch"} : Strings{});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LightningTest,
    ::testing::Values(LightningCase{"Within", 1, false, true},
                      // Later matches do not extend the window opened by the first.
                      LightningCase{"WindowRanOut", 2, false, false},
                      LightningCase{"ResetStopsTheWindow", 0, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScoreTest, LightningMatchIsReportedOnceAndTheNextMatchOpensAFreshWindow) {
  for (int value : {1, 2, 3, 4, 5}) score.ScoreMatch(Pair(value));
  EXPECT_EQ(Achievements(), (Strings{"LightningMatch"}));
  // These four values were all seen before the first report. That they earn nothing until a fifth
  // one follows shows that the set was emptied with the report.
  for (int value : {1, 2, 3, 4}) score.ScoreMatch(Pair(value));
  EXPECT_EQ(Achievements(), (Strings{"LightningMatch"}));
  score.ScoreMatch(Pair(6));
  EXPECT_EQ(Achievements(), (Strings{"LightningMatch", "LightningMatch"}));
}

TEST_F(ScoreTest, ResetScoresStartsOverButKeepsTheHighestSingleMatch) {
  score.SetBestScore(900);
  for (int value : {1, 2, 3, 3}) score.ScoreMatch(Pair(value));  // 20, 40, 60, 20 x (4 + 2)
  EXPECT_EQ(score.HighestScore(), 120);
  // Two seconds let the open windows run out before anyone listens, so the lists below start with
  // the reset itself.
  Step(8, kQuarter);
  Listen(score);

  score.ResetScores();
  EXPECT_EQ(scores, (Ints{0}));
  EXPECT_EQ(score.SpeedBonusCounter(), 1);
  EXPECT_EQ(score.MultyMatchCounter(), 1);
  EXPECT_EQ(score.TotalSpeedBonusChain(), 0);
  EXPECT_EQ(score.TotalMultiMatchBonusChain(), 0);
  EXPECT_EQ(score.HighestScore(), 120);
  EXPECT_EQ(score.BestScore(), 900);

  // The last value is forgotten: the same value starts a new run.
  score.ScoreMatch(Pair(3));
  // Had the reset kept 3 as the last value, this match would count as the second of a run and pay
  // more than 20.
  EXPECT_EQ(multy, (Ints{1}));
  EXPECT_EQ(score.Score(), 20);
  EXPECT_EQ(score.HighestScore(), 120);
}

TEST_F(ScoreTest, ARestoredGameKeepsItsChainUntilTheFirstNewWindowRunsOut) {
  // The checks below read the fields as score 500, speed counter 7, run counter 3, run total 4,
  // speed total 9 and highest match 120.
  const ScoreProgress saved{500, 7, 3, 4, 9, 120};
  ScoreController restored(timer, saved, 1.0f, 0);
  EXPECT_EQ(restored.Score(), 500);
  EXPECT_EQ(restored.TotalMultiMatchBonusChain(), 4);
  EXPECT_EQ(restored.TotalSpeedBonusChain(), 9);
  EXPECT_EQ(restored.MultyMatchCounter(), 3);
  EXPECT_EQ(restored.HighestScore(), 120);
  Listen(restored);

  restored.ScoreMatch(Pair(1));  // no window was restored: this one opens it
  // With no window open the counter is used as restored, so the match pays 20 x 7 = 140 and the
  // score is 640. The next one raises it to 8 and pays 160, giving 800. After the loss a match
  // pays 20 again.
  EXPECT_EQ(scores, (Ints{500 + 20 * 7}));
  EXPECT_EQ(restored.HighestScore(), 140);
  restored.ScoreMatch(Pair(2));
  EXPECT_EQ(speedBonus, (Ints{7, 8}));
  Step(4, kQuarter);
  EXPECT_EQ(losses, (Ints{8}));
  restored.ScoreMatch(Pair(3));
  EXPECT_EQ(scores.back() - scores[1], 20);
}

TEST_F(ScoreTest, ScoreCostsFromContentThatOverflowStayAtTheTopOfTheRange) {
  // The two costs alone add up to 4,000,000,000, above the int maximum of 2,147,483,647, so the
  // first match already has to be capped. The second checks that adding to a full score does not
  // wrap round.
  score.ScoreMatch(Pair(1, 2'000'000'000));
  score.ScoreMatch(Pair(2, 2'000'000'000));
  EXPECT_EQ(score.Score(), std::numeric_limits<int>::max());
  EXPECT_EQ(score.HighestScore(), std::numeric_limits<int>::max());
}

TEST_F(ScoreTest, WindowsOfAControllerThatIsGoneDoNothing) {
  {
    ScoreController shortLived(timer, 1.0f, 0);
    shortLived.ScoreMatch(Pair(1));
  }
  // Three seconds exceed both the 1 s and the 2 s window. The fixture's own score has no match
  // here, so an empty list means that nothing of the destroyed controller is left on the clock.
  Step(12, kQuarter);  // its speed and lightning windows run out after it
  EXPECT_TRUE(timer.SubTimers().empty());
}

}  // namespace
