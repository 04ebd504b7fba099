// The daily challenges as a player plays them: from the main menu through the daily panel into
// each of today's challenges, from one to the next through the result screen, and back to the
// menu, where the coins fly from the cards into the month meter and the cards show their
// completed marks; no error is logged on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayCommand.h"
#include "app/CommandLine.h"
#include "app/DailyAutoplay.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "challenges/MonthChallengesInfo.h"
#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/device/DeviceInfo.h"
#include "services/Localization/LocalizationManager.h"
#include "support/EngineFixture.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/ModeSelector.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

TEST(DailySoak, TodaysChallengesArePlayedThroughThePanelAndTheirCoinsFlyIntoTheMeter) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  testsupport::TempDir data;
  platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2027, 1, 5});
  App::Options options;
  options.command = App::Command::Autoplay;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.dataDir = data.Path();
  options.dataDirGiven = true;
  options.seed = 11;
  App::RunDataFolder folder(options, "daily-soak");
  platform::ManualTimeSource* time = nullptr;
  const auto engine = App::MakeSimulatedEngine(options, folder, time, {1280, 720});
  App::SetUpGame(*engine);
  platform::log::LogCapture log;
  {
    App::AutoplayBot bot(*engine, *time, {0.5f, 30, /*throughMenus=*/true});
    std::vector<std::unique_ptr<M::DailyGameModeInfo>> played;
    std::string error;
    while (auto next = App::PrepareTodaysChallenge(*engine, *time, error)) {
      ASSERT_LT(played.size(), 3u) << "a day holds three challenges";
      const App::GameReport report = bot.PlayGame(*next, std::nullopt);
      EXPECT_TRUE(report.gameOver && report.success) << next->ChallengeKey;
      played.push_back(std::move(next));
    }
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(played.size(), 3u);
    // The first through the panel's card, the next two through the result screen.
    const std::vector<std::string>& scenes = bot.Totals().scenes;
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "new_ui_scene"), 1);
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "game_scene"), 3);
    bot.Finish();
    ASSERT_EQ(engine->World().ActiveSceneName(), "new_ui_scene");

    // Back on the menu: the coins of the three challenges and of the whole day fly in.
    auto* panel = engine->World().FindObjectOfType<M::UI::DailyChallengeHolder>();
    ASSERT_NE(panel, nullptr);
    size_t most = 0;
    for (int frame = 0; frame < 30 * 30 && (panel->IsAnimatingCoins() || panel->monthMeter->IsFilling()); ++frame) {
      time->Advance(1.0 / 30.0);
      engine->Frame();
      most = std::max(most, panel->FlyingCoins());
    }
    EXPECT_FALSE(panel->IsAnimatingCoins());
    EXPECT_GE(most, 15u);
    const M::MonthChallengesInfo& month = M::MonthChallengesInfo::Instance();
    ASSERT_TRUE(month.MonthSettings.has_value());
    EXPECT_GT(month.MonthSettings->EarnedCoins(), 0);
    EXPECT_EQ(panel->monthMeter->EarnedCoins(), month.MonthSettings->EarnedCoins());
    for (const auto& card : panel->Dialogs) {
      ASSERT_TRUE(card && card->Info);
      EXPECT_TRUE(card->Info->Completed) << card->Info->Key;
      EXPECT_TRUE(card->completed->IsOn()) << card->Info->Key;
      EXPECT_TRUE(card->completed->Object().ActiveInHierarchy()) << card->Info->Key;
    }
    // The daily tile tells that today is done.
    for (auto* tile : engine->World().FindObjectsOfType<M::UI::ModeSelector>()) {
      if (tile->ModeType != M::GameModeType::DailyChallenge) continue;
      auto* text = tile->Object().FindChild("Background/Description")->GetComponent<platform::TextWidget>();
      EXPECT_EQ(text->Text(), Localization::Localized("DailyChallenges_AllDoneToday"));
    }
  }
  App::TearDownGame(*engine);
  platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
  for (const auto& line : log.Lines()) EXPECT_TRUE(line.level < platform::log::Level::Error) << line.text;
}

}  // namespace
