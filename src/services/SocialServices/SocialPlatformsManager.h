#pragma once
// The games service facade the game calls: signs the player in at start, reports achievement
// progress and leaderboard scores to the games service provider under the identifiers of
// SocialServicesConfig, opens the service's screens and keeps the login streak behind Marathon.
// One manager exists for the whole run, made on first access.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Event.h"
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

  // Whether to sign in on its own at start (1, the default) or wait for the player to open the
  // achievements or leaderboards (0, after a declined sign-in).
  static constexpr const char* kSocialServicesLoginKey = "SocialServicesLogin";

  // The application start: Init, then CheckMarathon.
  void OnAppStarted();
  // Logs "Social platform init" and, unless the player is signed in or declined before, starts
  // a sign-in. Runs once per manager.
  void Init();
  // The answer of a sign-in: a declined one switches the automatic sign-in off, a successful
  // one logs the player's achievements and switches it on.
  void OnAuthentication(bool success);
  // Signed in on the service.
  bool CheckAuthenticated() const;
  // Raised when a report completes an achievement.
  platform::Event<MosaroAchievements> OnAchievementUnlocked;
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

  // The games service's own achievements and leaderboards screens, after a sign-in when the
  // player is not signed in (the screen opens whatever the sign-in answers).
  void ShowAchievementsUI();
  void ShowLeaderboardUI();
  // Reports progress 0 for every configured achievement and asks the service to forget them (a
  // developer's button in debug builds).
  void ResetAchievementsProgress();

  // The games service's identifiers (SocialServicesConfig); empty when the value has none.
  std::string GetAchievementID(MosaroAchievements achievement) const;
  std::string GetLeaderboarID(MosaroLeaderboars leaderboard) const;

  // What the service holds of an achievement (a blank record before its first report), and a
  // leaderboard's best scores and the player's best.
  platform::AchievementRecord LoadAchievement(MosaroAchievements achievement) const;
  std::vector<platform::ScoreRecord> LoadTopScores(MosaroLeaderboars leaderboard, int count = 10) const;
  std::optional<platform::ScoreRecord> LoadBestScore(MosaroLeaderboars leaderboard) const;

 private:
  void ShowAfterSignIn(void (platform::GamesService::*show)());
  void LogAchievements() const;

  std::unique_ptr<platform::GamesService> provider_;
  bool initialized_ = false;
};

}  // namespace Velonti::Mosaro::SocialServices
