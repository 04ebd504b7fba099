#pragma once
// A games service provider: the player's sign-in, achievements and leaderboards as the platform
// offers them. Identifiers are the service's own texts. Results arrive through callbacks on the
// main thread, possibly after the call returned.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the service holds of one achievement of the player. Times are seconds since 1970 (UTC),
// 0 for never.
struct AchievementRecord {
  std::string id;
  double percentCompleted = 0.0;  // 0 to 100
  int steps = 0;                  // incremental achievements: steps so far
  int goalInSteps = 0;            // incremental achievements: steps needed; 0 for the others
  bool completed = false;
  int64_t unlockedAt = 0;
  int64_t lastReportedAt = 0;
  bool operator==(const AchievementRecord&) const = default;
};

// One reported score of a leaderboard.
struct ScoreRecord {
  int64_t score = 0;
  int64_t reportedAt = 0;  // seconds since 1970 (UTC)
  bool operator==(const ScoreRecord&) const = default;
};

class GamesService {
 public:
  using ResultCallback = std::function<void(bool success)>;

  virtual ~GamesService() = default;

  // Whether the local player is signed in.
  virtual bool IsSignedIn() const = 0;
  // Starts a sign-in; the callback answers whether the player is signed in afterwards.
  virtual void SignIn(ResultCallback onResult) = 0;

  // Progress of a standard achievement, 0 to 100.
  virtual void ReportProgress(const std::string& id, double progress, ResultCallback onResult) = 0;
  // Adds steps to an incremental achievement; the result is not reported.
  virtual void IncrementSteps(const std::string& id, int steps) = 0;
  // A leaderboard score.
  virtual void ReportScore(const std::string& id, int64_t score, ResultCallback onResult) = 0;

  // The service's own achievement and leaderboard screens.
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;

  // The player's achievements as the service holds them (those ever reported).
  virtual std::vector<AchievementRecord> LoadAchievements() const { return {}; }
  // A leaderboard's best scores, highest first (the earlier of equal scores first).
  virtual std::vector<ScoreRecord> LoadTopScores(const std::string& /*id*/, int /*count*/) const { return {}; }
  // The player's best score on a leaderboard; none before the first report.
  virtual std::optional<ScoreRecord> LoadBestScore(const std::string& /*id*/) const { return std::nullopt; }
  // Takes every achievement of the player back to nothing (a developer's reset); a service that
  // cannot does nothing.
  virtual void ResetAchievements() {}
  // Called with an achievement's identifier when a report completes it (once per achievement).
  void SetUnlockHandler(std::function<void(const std::string& id)> handler) { unlockHandler_ = std::move(handler); }

 protected:
  void RaiseUnlocked(const std::string& id) const {
    if (unlockHandler_) unlockHandler_(id);
  }

 private:
  std::function<void(const std::string& id)> unlockHandler_;
};

}  // namespace platform
