#pragma once
// The games service facade the game calls: reports achievement progress and leaderboard scores
// to the games service provider. One manager exists for the whole run, made on first access.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/GamesService.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro::SocialServices {

class SocialPlatformsManager {
 public:
  // The process-wide manager, made on first access with the built-in recording provider.
  static SocialPlatformsManager& Instance();
  // Forgets the manager (and its provider); the next Instance() makes a new one.
  static void ResetInstance();

  SocialPlatformsManager();
  SocialPlatformsManager(const SocialPlatformsManager&) = delete;
  SocialPlatformsManager& operator=(const SocialPlatformsManager&) = delete;

  // Replaces the games service provider; an empty one is misuse.
  void SetProvider(std::unique_ptr<platform::GamesService> provider);
  platform::GamesService& Provider() const { return *provider_; }

  // The application start: CheckMarathon.
  void OnAppStarted();
  // The login streak behind Marathon: a start on a new day adds one, a start after a day without
  // one restarts the streak (and the count of daily wins since it began); thirty days in a row
  // with at least one daily win report Marathon. Also run after each daily win without extra
  // time. The first form takes the local date.
  void CheckMarathon();
  void CheckMarathon(std::chrono::year_month_day today);

  static constexpr const char* kLastLogInDayKey = "marathonLastLogInDay";
  static constexpr const char* kLogedInDaysRowKey = "logedInDaysRow";
  static constexpr const char* kMarathonDCCompletedKey = "marathonDCCompleted";
  // A date as stored under kLastLogInDayKey ("MM/dd/yyyy HH:mm:ss", midnight), and read back
  // (its date part; none when the text is not such a date).
  static std::string FormatLogInDay(std::chrono::year_month_day day);
  static std::optional<std::chrono::year_month_day> ParseLogInDay(const std::string& text);

  // Progress of a standard achievement, 0 to 100.
  void SendAchievementProgress(MosaroAchievements achievement, double progress);
  // Steps added to an incremental achievement.
  void IncrementAchievementProgress(MosaroAchievements achievement, int steps);
  void SendLeaderboardScore(MosaroLeaderboars leaderboard, int64_t score);

  // The games service's own achievements and leaderboards screens.
  void ShowAchievementsUI();
  void ShowLeaderboardUI();
  // Sets every achievement's progress back to 0 (a developer's button in debug builds).
  void ResetAchievementsProgress();

  // The games service's identifiers; empty when the value has none.
  std::string GetAchievementID(MosaroAchievements achievement) const;
  std::string GetLeaderboarID(MosaroLeaderboars leaderboard) const;

 private:
  std::unique_ptr<platform::GamesService> provider_;
};

}  // namespace Velonti::Mosaro::SocialServices
