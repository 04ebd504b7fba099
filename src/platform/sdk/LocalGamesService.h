#pragma once
// The games service of the desktop: one local player profile in an SQLite database of the data
// folder ("games.sqlite"). Achievements keep their progress, steps, completed flag and unlock
// time; leaderboards keep every reported score with its time. Every report is written in a
// transaction of its own, so a crash loses at most the report being written.
//
// A file that is not a database, fails the integrity check or has tables of another layout is
// logged, moved aside to "<file>.corrupt-<timestamp>" and replaced by a fresh profile; a file
// that is only unusable for now, or was written by a newer version of the game, stays where it
// is and the profile lives in memory for this session. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/GamesService.h"

namespace platform {

class LocalGamesService final : public GamesService {
 public:
  static constexpr int kSchemaVersion = 1;
  static constexpr const char* kFileName = "games.sqlite";

  // Never throws, never returns null.
  static std::unique_ptr<LocalGamesService> OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<LocalGamesService> OpenInMemory();
  ~LocalGamesService() override;

  // The steps each incremental achievement needs; an achievement not named here counts its
  // steps but its progress only moves by progress reports.
  void SetStepGoals(std::map<std::string, int> goals) { goals_ = std::move(goals); }
  // What opens the achievements and leaderboards screens (nothing is shown without them).
  void SetScreens(std::function<void()> achievements, std::function<void()> leaderboards);
  // Seconds since 1970 for the time of a report (the system clock unless replaced).
  void SetClock(std::function<int64_t()> now) { now_ = std::move(now); }
  // Whether the profile is kept in a file (false: in memory for this session).
  bool IsStoredOnDisk() const { return onDisk_; }

  // The local profile: a sign-in succeeds whenever the profile can be used.
  bool IsSignedIn() const override { return signedIn_; }
  void SignIn(ResultCallback onResult) override;

  // Progress never goes down (a lower report changes nothing); 100 completes the achievement.
  void ReportProgress(const std::string& id, double progress, ResultCallback onResult) override;
  // Steps above 0 are added (below 0 are refused); reaching the goal completes the achievement.
  void IncrementSteps(const std::string& id, int steps) override;
  void ReportScore(const std::string& id, int64_t score, ResultCallback onResult) override;

  void ShowAchievements() override;
  void ShowLeaderboards() override;

  std::vector<AchievementRecord> LoadAchievements() const override;
  std::vector<ScoreRecord> LoadTopScores(const std::string& id, int count) const override;
  std::optional<ScoreRecord> LoadBestScore(const std::string& id) const override;
  // The identifiers of every leaderboard with at least one score, sorted.
  std::vector<std::string> LoadLeaderboardIds() const;
  void ResetAchievements() override;

 private:
  class Database;
  explicit LocalGamesService(std::unique_ptr<Database> database, bool onDisk);

  std::optional<AchievementRecord> Find(const std::string& id) const;
  // Writes the record (one transaction); raises the unlock when `wasCompleted` was false.
  bool Store(const AchievementRecord& record, bool wasCompleted);
  int64_t Now() const;

  std::unique_ptr<Database> database_;
  bool onDisk_ = false;
  bool signedIn_ = false;
  std::map<std::string, int> goals_;
  std::function<void()> showAchievements_;
  std::function<void()> showLeaderboards_;
  std::function<int64_t()> now_;
};

}  // namespace platform
