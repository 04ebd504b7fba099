#pragma once
// The daily challenges' headless game scene: a catalogue of small puzzles ("a" to "d", one pair
// each, "b" three pairs in three layers), a daily clip set, today's date fixed to 10 March 2021
// and a month holding the challenge "c1" of 10 coins. Challenge<T>(ids) makes a configuration
// of a variant; Start(info) plays it up to its first puzzle in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/Xml/LevelInfoParser.h"
#include "challenges/DailyGameMode.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/GameModesController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "progress/ProgressController.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "support/GameHarness.h"

namespace dailytest {

namespace M = Velonti::Mosaro;
using testsupport::GameHarness;
using Report = platform::RecordingGamesService::Report;

class DailyModeTest : public GameHarness {
 protected:
  DailyModeTest() {
    M::SocialServices::SocialPlatformsManager::ResetInstance();
    games = new platform::RecordingGamesService();
    M::SocialServices::SocialPlatformsManager::Instance().SetProvider(std::unique_ptr<platform::GamesService>(games));
    M::GameModesController::Instance().SetProgress(std::make_shared<M::ProgressController>());
    M::GameModesController::Instance().DailyTransitionInfo.reset();
    // The challenge's levels: ids "a" to "d", one pair each ("b" three pairs in three layers).
    WriteCatalogue("Levels/Daily", {{"a", 1, {"11"}}, {"b", 1, {"11", "11", "11"}}, {"c", 1, {"11"}}, {"d", 1, {"11"}}});
    M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
    dailyClips = static_cast<M::DailyChallangesAudioClips*>(
        &Engine().Content().Adopt("test/DailyClips", std::make_unique<M::DailyChallangesAudioClips>()));
    dailyClips->Common.Set(commonClips);
    dailyClips->TimeIsUpAudioClip.Set(std::make_shared<platform::AudioClip>("timeup"));
    dailyClips->FailSound.Set(std::make_shared<platform::AudioClip>("fail"));
    platform::DeviceInfo::Current().SetTodayOverride(platform::DeviceInfo::LocalDay{2021, 3, 10});
    // The month holds the challenge "c1" of 10 coins on a day of two challenges.
    M::DailyInfo day;
    day.Date = "/Date(1614556800000)/";
    day.DayBonusCoins = 5;
    M::DailyChallengeInfo one;
    one.Key = "c1";
    one.Coins = 10;
    M::DailyChallengeInfo two = one;
    two.Key = "c2";
    day.Challenges = {one, two};
    M::MonthChallengesInfo::Instance().DailyInfos = {day};
  }
  ~DailyModeTest() override {
    platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
    M::MonthChallengesInfo::Instance().DailyInfos.clear();
    M::GameModesController::Instance().DailyTransitionInfo.reset();
    M::SocialServices::SocialPlatformsManager::ResetInstance();
  }

  // A configuration of the variant for the arrangement; timed when a limit is given.
  template <typename T>
  T& Challenge(std::vector<std::string> ids, float timeLimit = 0.0f) {
    auto info = std::make_unique<T>();
    info->LevelsArrangement = std::move(ids);
    info->ChallengeKey = "c1";
    info->ChallengeData.challengeNameText = "Challenge_Test_Name";
    info->ChallengeData.goalContentText = "Challenge_Test_Goal";
    info->TimeLimit = timeLimit;
    info->TimerEnabled = timeLimit > 0.0f;
    info->StyleSetPath = "test/StyleSet";
    info->AudioClipsPath = "test/DailyClips";
    // Content owns it, so that it outlives the game scene.
    return static_cast<T&>(Engine().Content().Adopt("test/Challenge" + std::to_string(++challenges), std::move(info)));
  }

  // The scene for the configuration, its game started and its first puzzle in place.
  void Start(M::DailyGameModeInfo& info) {
    BuildScene(&info);
    Mode().OnGameOverAction.Subscribe([this](const std::shared_ptr<M::GameOverInfo>& info) {
      result = std::dynamic_pointer_cast<M::DailyGameOverInfo>(info);
    });
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
  }
  M::DailyGameMode& Daily() const { return dynamic_cast<M::DailyGameMode&>(Mode()); }

  // Clears the puzzle in play and, when the game goes on, lets the next one start (loaded as
  // the level-passed display does for the variants that wait for it).
  void ClearAndContinue() {
    ASSERT_TRUE(ClearBoard());
    ASSERT_FALSE(result) << "the challenge is not over yet";
    if (Mode().ManualNextLevelLoad) Mode().ContinueLoadLevel();
    ASSERT_TRUE(RunUntilLevelStarted());
  }
  void RunOutOfTime() {
    M::GameTimer& timer = *Mode().Timer;
    timer.AddTime(timer.TimeSinceStart() - (timer.TimeLimit() - 0.05f), "test");
    ASSERT_TRUE(RunUntil([&] { return log.Contains(platform::log::Level::Warning, "Time is up!"); }, 600));
  }
  int Reports(const std::string& id) const {
    return static_cast<int>(std::ranges::count_if(games->Reports(), [&](const Report& report) {
      return report.kind == Report::Kind::Progress && report.id == id;
    }));
  }
  int Coins() const {
    const auto& transition = M::GameModesController::Instance().DailyTransitionInfo;
    return transition ? transition->EarnedCoins : 0;
  }
  platform::Preferences& Prefs() { return Engine().Prefs(); }

  platform::RecordingGamesService* games = nullptr;
  M::DailyChallangesAudioClips* dailyClips = nullptr;
  int challenges = 0;
  std::shared_ptr<M::DailyGameOverInfo> result;
};

}  // namespace dailytest
