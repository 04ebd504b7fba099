/*
 * Runs a daily challenge as a fixed list of puzzles: each level number picks an id from the
 * configuration's arrangement, and the last puzzle done or time running out without an extension
 * ends the game. One flag, whether extra time was taken, is set at the start, cleared when the
 * time dialog grants more, and read at game over to decide which achievements count. Game over
 * also records the win and updates the streak of days played, both kept across runs.
 */
#include "challenges/DailyGameMode.h"

#include <chrono>
#include <cmath>

#include "board/TilesGroupController.h"
#include "board/Xml/LevelInfoParser.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/GameSceneServices.h"
#include "modes/GameScreenDialogs.h"
#include "platform/base/Log.h"
#include "progress/BasicModeProgress.h"
#include "platform/scene/Engine.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro {
using SocialServices::MosaroAchievements;
using SocialServices::SocialPlatformsManager;

DailyGameMode::DailyGameMode(DailyGameModeInfo& info) : BasicGameMode(info), dailyInfo_(&info) {}

void DailyGameMode::StartGame() {
  isWithoutExtraTime_ = true;
  checkFirstDailyChallengePlayed();
  if (platform::SceneObject* root = World().FindWithTag(kTilesRootTag)) {
    if (TilesGroupController* found = root->GetComponent<TilesGroupController>()) Controller = found;
  }
  // Saved progress comes first, then the configured start level, then 1. The same presence of
  // progress is passed to LoadLevel, so the number and that argument agree.
  CurrentLevel = ModeProgress ? ModeProgress->Level : (GameInfo ? GameInfo->StartLevel : 1);
  if (Timer) Timer->StartTimer();
  StartControllerRoutine(LoadLevel(0.0f, ModeProgress != nullptr));
}

// The stored key makes this a one-time event: it is written on the first start, and later starts
// return at once.
void DailyGameMode::checkFirstDailyChallengePlayed() {
  platform::Preferences& prefs = Engine().Prefs();
  if (prefs.HasKey(kFirstPlayedKey)) return;
  SceneServices().SendAchievementProgress(MosaroAchievements::CameToPlay, 100.0);
  prefs.SetInt(kFirstPlayedKey, 1);
  prefs.Save();
}

const Xml::Level* DailyGameMode::GetNextLevel() {
  const DailyGameModeInfo* info = DailyInfo();
  // Levels count from 1 and the arrangement from 0. With 5 puzzles, levels 1 to 5 give indexes 0
  // to 4, while 0 and 6 are refused with null.
  const int index = CurrentLevel - 1;
  if (!info || index < 0 || index >= static_cast<int>(info->LevelsArrangement.size())) {
    platform::log::Error("Challenge {} has no puzzle number {}", info ? info->ChallengeKey : std::string(), CurrentLevel);
    return nullptr;
  }
  return ChallengeLevel(info->LevelsArrangement[static_cast<size_t>(index)]);
}

const Xml::Level* DailyGameMode::ChallengeLevel(const std::string& id) const {
  // HasInfos is asked first because GetLevelInfo throws when no catalogue was loaded; this way a
  // missing catalogue and an unknown id both end in the notice and null.
  const Xml::Level* level = Xml::LevelInfoParser::HasInfos() ? Xml::LevelInfoParser::GetLevelInfo(id) : nullptr;
  if (!level) {
    const DailyGameModeInfo* info = DailyInfo();
    platform::log::Error("Challenge {} names the puzzle '{}' that it does not hold: the challenge cannot be played",
                         info ? info->ChallengeKey : std::string(), id);
    ScreenDialogs().ShowNotice(GameScreenDialogs::kChallengeBrokenTitle, GameScreenDialogs::kChallengeBrokenMessage);
  }
  return level;
}

void DailyGameMode::OnLevelDone() {
  const DailyGameModeInfo* info = DailyInfo();
  const int total = info ? static_cast<int>(info->LevelsArrangement.size()) : 0;
  // With 5 puzzles, levels 1 to 4 go on through the base class and level 5 ends the game as won.
  // The ending path bypasses the base method, so it counts the last puzzle itself.
  if (CurrentLevel < total) {
    BasicGameMode::OnLevelDone();
    return;
  }
  LevelsPassed += 1;
  RaiseOnGameOver(true);
}

// When the announcement returns false the game is lost at once. Otherwise the outcome stays open
// until the dialog calls OnTimeInBottleClosed.
void DailyGameMode::OnTimeIsUp() {
  if (!AnnounceTimeIsUp()) {
    RaiseOnGameOver(false);
    return;
  }
  SceneServices().ReportDailyRewardProposed();
  ScreenDialogs().ShowTimeInBottle(*this, kTimeInBottleMessage, platform::Bind(this, &DailyGameMode::OnTimeInBottleClosed));
}

void DailyGameMode::OnTimeInBottleClosed(bool granted) {
  if (granted) {
    SceneServices().ReportDailyRewardAccepted();
    // The dialog adds the time right after this.
    if (Timer) Timer->StartTimer();
    // From here on a win still counts as a win, but no longer for Success or the marathon check.
    isWithoutExtraTime_ = false;
  } else {
    SceneServices().ReportDailyRewardDeclined();
    RaiseOnGameOver(false);
  }
  PlayTimeIsUp();
}

void DailyGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  const auto* result = dynamic_cast<const DailyGameOverInfo*>(gameOverInfo.get());
  const bool won = gameOverInfo && gameOverInfo->IsSuccess;
  // The key and the outcome are copied out before the result is moved into the base call;
  // afterwards the result pointer may dangle. The result's own key is preferred, with the
  // configuration's as fallback.
  const std::string key = result ? result->ChallengeKey : (DailyInfo() ? DailyInfo()->ChallengeKey : std::string());
  BasicGameMode::OnGameOver(std::move(gameOverInfo));
  if (won) {
    checkFirstWin(isWithoutExtraTime_);
    marathonDailyComplete(isWithoutExtraTime_);
    MonthChallengesInfo::Instance().MarkChallengeAsCompleted(key, Engine().Data());
  } else {
    PlayFailSound();
  }
  // Runs after wins and losses alike: the streak counts days played, not days won.
  UpdateChallengerAchievement();
  // Reset only now, since both win checks above read the flag.
  isWithoutExtraTime_ = true;
}

void DailyGameMode::PlayFailSound() {
  const auto* clips = dynamic_cast<const DailyChallangesAudioClips*>(AudioClips.Get());
  if (!clips) {
    platform::log::Warning("The daily challenge has no daily clip set: no fail sound");
    return;
  }
  PlayOnController(clips->FailSound.Get());
}

// A first win with extra time also stores the key, so a later win without it no longer sends
// Success.
void DailyGameMode::checkFirstWin(bool withoutExtraTime) {
  platform::Preferences& prefs = Engine().Prefs();
  if (prefs.HasKey(kFirstWinKey)) return;
  // The first win decides the achievement once and for all.
  if (withoutExtraTime) SceneServices().SendAchievementProgress(MosaroAchievements::Success, 100.0);
  prefs.SetInt(kFirstWinKey, 1);
  prefs.Save();
}

// The stored count rises with every win, and is saved before CheckMarathon runs. Extra time only
// skips the check, not the counting.
void DailyGameMode::marathonDailyComplete(bool withoutExtraTime) {
  platform::Preferences& prefs = Engine().Prefs();
  const char* key = SocialPlatformsManager::kMarathonDCCompletedKey;
  prefs.SetInt(key, prefs.GetInt(key, 0) + 1);
  prefs.Save();
  if (withoutExtraTime) SocialPlatformsManager::Instance().CheckMarathon();
}

// The count is of day changes, not days. The first day ever only stores its date and leaves 0, the
// next day gives 1, another game that day changes nothing, and a gap of two days or more returns
// it to 0. A streak of 3 therefore needs play on four days in a row.
void DailyGameMode::UpdateChallengerAchievement() {
  platform::Preferences& prefs = Engine().Prefs();
  const std::string stored = prefs.GetString(kLastPlayedDayKey, "");
  int streak = prefs.GetInt(kDaysInARowKey, 0);
  const std::string todayText = DateTimeHelper::GetCurrentDateString();
  if (!stored.empty()) {
    const std::optional<TimePoint> today = DateTimeHelper::ParseDate(todayText);
    const std::optional<TimePoint> last = DateTimeHelper::ParseDate(stored);
    if (!today || !last) {
      // A stored day that is no date counts as a gap.
      platform::log::Warning("The last daily day '{}' is no date: the streak starts again", stored);
      streak = 0;
      prefs.SetInt(kDaysInARowKey, streak);
    } else {
      // Local midnights: a day of a clock change is an hour short or long.
      const double hours = std::chrono::duration<double, std::ratio<3600>>(*today - *last).count();
      // Rounding absorbs the clock change: 23 hours is 0.96 and 25 hours is 1.04, and both become
      // 1 day, where truncation would make the first 0.
      const long days = std::lround(hours / 24.0);
      platform::log::Info("Days pass: {}", days);
      if (days > 1) {
        streak = 0;
        prefs.SetInt(kDaysInARowKey, streak);
      } else if (todayText != stored) {
        streak += 1;
        prefs.SetInt(kDaysInARowKey, streak);
      }
      // Tested for equality, so passing the mark on later days sends nothing more, while a second
      // game on the day it is reached sends it again.
      if (streak == kChallengerStreak) SceneServices().SendAchievementProgress(MosaroAchievements::Challenger, 100.0);
    }
  }
  // Written last, because the comparison above needs the previous day.
  prefs.SetString(kLastPlayedDayKey, todayText);
  prefs.Save();
}

// Copies the values out of the configuration, including the key OnGameOver later uses to mark the
// challenge completed. Without a configuration only the outcome is set.
std::shared_ptr<DailyGameOverInfo> DailyGameMode::MakeDailyGameOverInfo(bool success) const {
  auto result = std::make_shared<DailyGameOverInfo>(success);
  if (const DailyGameModeInfo* info = DailyInfo()) {
    result->ChallengeNameLocalizationKey = info->ChallengeData.challengeNameText;
    result->GoalLocalizationKey = info->ChallengeData.goalContentText;
    result->Type = info->Type();
    result->TimeLimit = info->TimeLimit;
    result->TotalLevels = static_cast<int>(info->LevelsArrangement.size());
    result->ChallengeKey = info->ChallengeKey;
  }
  return result;
}

std::shared_ptr<GameOverInfo> DailyGameMode::ExtractGameOverInfo(bool success) { return MakeDailyGameOverInfo(success); }

}  // namespace Velonti::Mosaro
