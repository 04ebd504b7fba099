#pragma once
// The common base of the daily challenge variants: plays the challenge's puzzles in the order of
// its arrangement (from the JSON levels the month data loaded), wins after the last one, offers
// extra time for a rewarded video when the clock runs out, and at the game over records the
// completed challenge with its coins, reports the daily achievements and keeps the streak of
// days played in a row. Only the variants are made:
//
//   auto mode = BasicGameMode::Create<ColorTintGameMode>(info, world);   // or info.CreateGameMode(world)
//
// Unlike the other modes the daily start loads no XML catalogue and does not listen to the
// board's pause and reshuffle requests: the daily clock runs on while the board reshuffles or
// turns.
#include <memory>
#include <string>

#include "challenges/DailyGameModeInfo.h"
#include "challenges/DailyGameOverInfo.h"
#include "challenges/DailyPreferences.h"
#include "modes/BasicGameMode.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class DailyGameMode : public BasicGameMode {
 public:
  // Preference keys.
  static constexpr const char* kFirstPlayedKey = DailyPreferences::FirstDailyPlayed;
  static constexpr const char* kFirstWinKey = DailyPreferences::FirstDailyWin;
  static constexpr const char* kLastPlayedDayKey = DailyPreferences::LastPlayedDay;
  static constexpr const char* kDaysInARowKey = DailyPreferences::DaysInARow;
  // The localization key of the time-in-a-bottle dialog's message.
  static constexpr const char* kTimeInBottleMessage = "TimeInABottle_Message";
  // The streak that reports Challenger.
  static constexpr int kChallengerStreak = 5;

  explicit DailyGameMode(DailyGameModeInfo& info);

  GameModeType ModeType() const override { return GameModeType::DailyChallenge; }
  // The configuration.
  DailyGameModeInfo* DailyInfo() const { return dailyInfo_.Get(); }
  // True while the current game has not been given extra time.
  bool IsWithoutExtraTime() const { return isWithoutExtraTime_; }

  void StartGame() override;
  // The catalogue level of arrangement entry CurrentLevel - 1; none (logged, and the player is
  // told) when the challenge does not hold it.
  const Xml::Level* GetNextLevel() override;
  // The next puzzle, or the won game after the last one.
  void OnLevelDone() override;
  void OnTimeIsUp() override;
  void OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) override;
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;

 protected:
  // The daily record with the fields of the configuration (variants add theirs).
  std::shared_ptr<DailyGameOverInfo> MakeDailyGameOverInfo(bool success) const;
  // The catalogue level of a text id of the arrangement; none (logged, the player told) when
  // the challenge does not hold it.
  const Xml::Level* ChallengeLevel(const std::string& id) const;
 private:
  void checkFirstDailyChallengePlayed();
  void checkFirstWin(bool withoutExtraTime);
  void marathonDailyComplete(bool withoutExtraTime);
  void UpdateChallengerAchievement();
  void OnTimeInBottleClosed(bool granted);
  void PlayFailSound();

  platform::Handle<DailyGameModeInfo> dailyInfo_;
  bool isWithoutExtraTime_ = true;
};

}  // namespace Velonti::Mosaro
