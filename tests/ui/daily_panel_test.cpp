// The daily panel of the main menu through its own layout, over a month set up in the month
// data: the cards of the selected day (a short day hides the cards it cannot fill), the day
// buttons and arrow keys within the current month up to today, the month meter's badges and
// its smooth fill, the coins flying from the cards into the meter, and a card starting its
// challenge with the record for the game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "challenges/DailyGameModeTransitionInfo.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "core/GameHooks.h"
#include "modes/GameModesController.h"
#include "platform/widgets/TextWidget.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/MonthChallengesMeter.h"
#include "ui/ScenesController.h"
#include "ui/ViewsFixture.h"

namespace {

namespace M = Velonti::Mosaro;
namespace MUI = Velonti::Mosaro::UI;

// A day record of March 2026 with challenges of these keys (tower puzzles, 10 coins each).
M::DailyInfo PanelDay(int day, const std::vector<std::string>& keys, bool completed = false) {
  M::DailyInfo info;
  info.Date = "/Date(" + std::to_string(M::DateTimeHelper::UtcMidnightMilliseconds(2026, 3, day)) + ")/";
  for (size_t i = 0; i < keys.size(); ++i) {
    M::DailyChallengeInfo challenge;
    challenge.Key = keys[i];
    challenge.Coins = 10;
    challenge.Completed = completed;
    challenge.Difficulty = static_cast<int>(i) + 1;
    challenge.Data.GameMode = i % 2 == 0 ? "SpeedChainMode" : "TowerMode";
    challenge.Data.challengeNameText = "Name_" + keys[i];
    info.Challenges.push_back(challenge);
  }
  return info;
}

class DailyPanelTest : public testsupport::EngineTest {
 protected:
  DailyPanelTest() {
    M::ScenesController::Reset();
    viewstest::CopyDialogContent(ContentDir());
    namespace fs = std::filesystem;
    const fs::path pictures = fs::path(MOSARO_BINARY_DIR) / "content" / "textures" / "backdrops";
    if (fs::exists(pictures)) fs::copy(pictures, ContentDir() / "textures" / "backdrops", fs::copy_options::recursive);
    viewstest::RegisterDialogTypes(Engine());
    const char* keys[] = {"DifficultyEasy_Title", "DifficultyMedium_Title", "DifficultyHard_Title", "DifficultyExpert_Title",
                          "Name_m1a", "LoadingTitle"};
    viewstest::WriteTestLocalization(ContentDir(), Engine(), viewstest::BracketedKeyTexts(keys));
    World().RegisterScene(M::ScenesController::SCENE_LOADING, [](platform::SceneGraph&) {});
    SetToday(7);
    M::GameModesController::Instance().DailyChallangesDate = {};
    // March 2026: badges at 60, 150, 240 coins and the diamond at 300; 60 earned.
    M::MonthChallengesInfo& month = M::MonthChallengesInfo::Instance();
    M::MonthChallengeSettings settings;
    settings.MaximumCoins = 300;
    settings.Badges = {{60, "Bronze", false}, {150, "Silver", false}, {240, "Gold", false}};
    settings.DiamondBadge = {300, "Diamond", false};
    settings.SetMonth(M::DateTimeHelper::LocalTime(2026, 3, 1));
    settings.SetEarnedCoins(60);
    month.MonthSettings = settings;
    month.Month = M::DateTimeHelper::LocalTime(2026, 3, 1);
    month.DailyInfos = {PanelDay(1, {"m1a", "m1b", "m1c"}), PanelDay(6, {"m6a"}), PanelDay(7, {"m7a", "m7b", "m7c"})};
  }
  ~DailyPanelTest() override {
    M::MonthChallengesInfo::Instance().DailyInfos.clear();
    M::MonthChallengesInfo::Instance().Month = {};
    M::MonthChallengesInfo::Instance().MonthSettings.reset();
    M::GameModesController::Instance().DailyChallangesDate = {};
    M::ScenesController::Reset();
  }

  void SetToday(int day) {
    M::GameHooks::Of(World()).Today = [day] {
      return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::March, std::chrono::day{static_cast<unsigned>(day)}};
    };
  }

  MUI::DailyChallengeHolder& OpenPanel() {
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/MainMenu/DailyChallengeHolder");
    EXPECT_NE(layout, nullptr);
    holder = layout->Instantiate(World(), &canvas.Object()).GetComponent<MUI::DailyChallengeHolder>();
    EXPECT_NE(holder, nullptr);
    for (int i = 0; i < 10 && (i == 0 || holder->IsLoading()); ++i) Step();
    return *holder;
  }

  std::vector<std::string> ShownKeys() const {
    std::vector<std::string> keys;
    for (const auto& card : holder->Dialogs) {
      if (card && card->Object().ActiveInHierarchy() && card->Info) keys.push_back(card->Info->Key);
    }
    return keys;
  }
  int ShownDay() const { return M::DateTimeHelper::LocalDay(holder->challangesDate).day; }

  MUI::DailyChallengeHolder* holder = nullptr;
};

TEST_F(DailyPanelTest, ShowsTheSelectedDaysCardsAndHidesTheCardsAShortDayCannotFill) {
  MUI::DailyChallengeHolder& panel = OpenPanel();
  ASSERT_EQ(panel.Dialogs.size(), 3u);
  EXPECT_FALSE(panel.Blocker->ActiveSelf());
  EXPECT_FALSE(panel.Loading->ActiveSelf());
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"m7a", "m7b", "m7c"}));
  // Unset, the day became today and is kept for the next visit.
  EXPECT_EQ(M::DateTimeHelper::LocalDay(M::GameModesController::Instance().DailyChallangesDate).day, 7);
  M::DailyChallengeDialog& first = *panel.Dialogs[0];
  EXPECT_EQ(first.DifficultyTitle->Text(), "[DifficultyEasy_Title]");
  EXPECT_EQ(panel.Dialogs[1]->DifficultyTitle->Text(), "[DifficultyMedium_Title]");
  // The sprint's card picture, and none for a variant without one in the layout.
  EXPECT_NE(first.ImageHolder->sprite.texture, nullptr);
  EXPECT_EQ(panel.CardPicture("NoSuchMode"), nullptr);
  EXPECT_FALSE(first.completed->Object().ActiveSelf());

  // The day before holds one challenge: one card, the others hidden, nothing read past the end.
  panel.ChangeDay(-1);
  EXPECT_EQ(ShownDay(), 6);
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"m6a"}));
  EXPECT_FALSE(panel.Blocker->ActiveSelf());
  // A day without a record is blocked.
  panel.ChangeDay(-1);
  EXPECT_EQ(ShownDay(), 5);
  EXPECT_TRUE(panel.Blocker->ActiveSelf());
  EXPECT_TRUE(ShownKeys().empty());
  EXPECT_EQ(log.CountAtLeast(platform::log::Level::Error), 0u);
}

struct DailyStep {
  const char* name;
  int today;
  int from;
  int shift;
  int after;
};

TEST_F(DailyPanelTest, DaysStepWithinTheCurrentMonthUpToToday) {
  const std::vector<DailyStep> steps = {
      {"back from the 7th", 7, 7, -1, 6},
      {"past today", 7, 7, +1, 7},
      {"back from the 1st into last month", 7, 1, -1, 1},
      {"forward towards today", 7, 6, +1, 7},
      {"two days back", 7, 7, -2, 5},
  };
  MUI::DailyChallengeHolder& panel = OpenPanel();
  for (const DailyStep& step : steps) {
    SCOPED_TRACE(step.name);
    SetToday(step.today);
    panel.challangesDate = M::DateTimeHelper::LocalTime(2026, 3, step.from, 12);
    panel.ChangeDay(step.shift);
    EXPECT_EQ(ShownDay(), step.after);
  }
  // The buttons follow: on the 1st there is no day before, on today no day after.
  SetToday(7);
  panel.challangesDate = M::DateTimeHelper::LocalTime(2026, 3, 2, 12);
  panel.ChangeDay(-1);
  EXPECT_FALSE(panel.prevButton->interactable);
  EXPECT_TRUE(panel.nextButton->interactable);
  for (int i = 0; i < 6; ++i) panel.ChangeDay(+1);
  EXPECT_EQ(ShownDay(), 7);
  EXPECT_TRUE(panel.prevButton->interactable);
  EXPECT_FALSE(panel.nextButton->interactable);

  // The arrow keys step the day while the date line has the focus.
  Engine().Widgets().SetSelected(panel.dateInfo.Get());
  Engine().Input().ScheduleKey(Time().FrameCount() + 1, platform::Key::Left);
  Step(2);
  EXPECT_EQ(ShownDay(), 6);
  EXPECT_EQ(Engine().Widgets().Selected(), panel.dateInfo.Get());
  Engine().Input().ScheduleKey(Time().FrameCount() + 1, platform::Key::Right);
  Step(2);
  EXPECT_EQ(ShownDay(), 7);
}

TEST_F(DailyPanelTest, TheMeterPlacesItsBadgesAlongTheBarAndFillsInTenStepsOverTwoSeconds) {
  MUI::DailyChallengeHolder& panel = OpenPanel();
  MUI::MonthChallengesMeter& meter = *panel.monthMeter;
  // Bronze at 60 of 300 coins sits at one fifth of the bar, and 60 coins earn it.
  const platform::RectTransform& bronze = platform::RectTransform::Of(meter.BronzeToggle->Object());
  EXPECT_FLOAT_EQ(bronze.anchorMin.x, 0.2f);
  EXPECT_FLOAT_EQ(bronze.anchorMax.x, 0.2f);
  EXPECT_FLOAT_EQ(platform::RectTransform::Of(meter.DiamondToggle->Object()).anchorMin.x, 1.0f);
  EXPECT_TRUE(meter.BronzeToggle->IsOn());
  EXPECT_FALSE(meter.SilverToggle->IsOn());
  EXPECT_FLOAT_EQ(meter.fillMask->fillAmount, 0.2f);

  // 25 new coins: 160 in all, drawn from 135 in ten steps of 0.2 s; silver once it lands.
  M::MonthChallengesInfo::Instance().MonthSettings->SetEarnedCoins(160);
  meter.SmoothFill(25);
  EXPECT_EQ(meter.EarnedCoins(), 135);
  EXPECT_EQ(meter.TargetCoins(), 160);
  // The drawn amount, each time it changes, with the time since the start.
  std::vector<std::pair<double, float>> drawn = {{0.0, meter.fillMask->fillAmount}};
  for (int frame = 1; frame <= 130; ++frame) {
    Step(1, 1.0 / 60.0);
    if (drawn.back().second != meter.fillMask->fillAmount) drawn.emplace_back(frame / 60.0, meter.fillMask->fillAmount);
  }
  ASSERT_EQ(drawn.size(), 11u);
  EXPECT_FLOAT_EQ(drawn[0].second, 135.0f / 300.0f);
  EXPECT_NEAR(drawn[1].second, 137.5f / 300.0f, 1e-5f);
  EXPECT_NEAR(drawn[1].first, 0.2, 0.02);
  EXPECT_FLOAT_EQ(drawn.back().second, 160.0f / 300.0f);
  EXPECT_NEAR(drawn.back().first, 2.0, 0.02);
  EXPECT_EQ(meter.EarnedCoins(), 160);
  EXPECT_FALSE(meter.IsFilling());
  EXPECT_TRUE(meter.SilverToggle->IsOn());
  EXPECT_FALSE(meter.GoldToggle->IsOn());
}

TEST_F(DailyPanelTest, CoinsFlyFromTheCardThatEarnedThemIntoTheMeter) {
  MUI::DailyChallengeHolder& panel = OpenPanel();
  M::MonthChallengesInfo::Instance().MonthSettings->SetEarnedCoins(90);
  auto record = std::make_shared<M::DailyMainMenuTransitionInfo>();
  record->EarnedCoins = 30;
  record->CoinsSource = {{"m7b", 10}, {"", 0}, {"AllChallenges", 20}};
  panel.AnimateGetCoins(record);
  Step();
  // The meter first shows what was there before.
  EXPECT_EQ(panel.monthMeter->EarnedCoins(), 60);
  size_t most = 0;
  for (int frame = 0; frame < 60 * 12 && panel.IsAnimatingCoins(); ++frame) {
    Step();
    most = std::max(most, panel.FlyingCoins());
  }
  EXPECT_FALSE(panel.IsAnimatingCoins());
  // 15 coins of the card, then 15 from each of the three cards at once.
  EXPECT_EQ(most, 45u);
  EXPECT_EQ(panel.FlyingCoins(), 0u);
  EXPECT_TRUE(log.Contains("transition has empty key"));
  for (int frame = 0; frame < 150 && panel.monthMeter->IsFilling(); ++frame) Step();
  EXPECT_EQ(panel.monthMeter->EarnedCoins(), 90);
}

TEST_F(DailyPanelTest, ACardStartsItsChallengeWithTheRecordForTheGameScene) {
  MUI::DailyChallengeHolder& panel = OpenPanel();
  M::DailyInfo* today = M::MonthChallengesInfo::Instance().GetDailyInfo(7);
  ASSERT_NE(today, nullptr);
  today->Challenges[0].Data.AssetBundle = "spring";
  today->Challenges[0].Data.JsonData = "[]";
  today->Challenges[0].Data.puzzleArrangement = "p1";
  panel.ChangeDay(0);
  panel.Dialogs[0]->Pick();
  // A second click while the scene changes starts nothing more.
  panel.Dialogs[1]->Pick();
  Step(3);
  auto record = M::ScenesController::RequestLoadInfo<M::DailyGameModeTransitionInfo>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->AssetBundleName, "spring");
  EXPECT_EQ(M::ScenesController::TargetScene(), std::optional<std::string>(M::ScenesController::SCENE_GAME));
  auto* chosen = dynamic_cast<M::DailyGameModeInfo*>(M::GameModesController::Instance().ModeInfo.Get());
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->ChallengeKey, "m7a");
  EXPECT_EQ(Engine().Prefs().GetInt("playedChallenges"), 1);
  EXPECT_EQ(Engine().Prefs().GetInt("challangedDay"), 66);

}

}  // namespace
