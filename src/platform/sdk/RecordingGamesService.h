#pragma once
// The built-in games service: keeps the reports in memory, in order (the newest few thousand),
// and logs each. Every
// report succeeds; a sign-in answers as configured (yes unless told otherwise).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/GamesService.h"

namespace platform {

class RecordingGamesService final : public GamesService {
 public:
  struct Report {
    enum class Kind { Progress, Steps, Score };
    Kind kind;
    std::string id;
    double progress = 0.0;  // Progress reports
    int64_t amount = 0;     // Steps and Score reports
    bool operator==(const Report&) const = default;
  };

  bool IsSignedIn() const override { return signedIn_; }
  void SignIn(ResultCallback onResult) override;
  void ReportProgress(const std::string& id, double progress, ResultCallback onResult) override;
  void IncrementSteps(const std::string& id, int steps) override;
  void ReportScore(const std::string& id, int64_t score, ResultCallback onResult) override;
  void ShowAchievements() override;
  void ShowLeaderboards() override;

  const std::vector<Report>& Reports() const { return reports_; }
  void ClearReports() { reports_.clear(); }

  // What the next sign-ins answer.
  void SetSignInAnswer(bool answer) { signInAnswer_ = answer; }
  int SignInRequests() const { return signInRequests_; }
  int AchievementsShown() const { return achievementsShown_; }
  int LeaderboardsShown() const { return leaderboardsShown_; }

 private:
  std::vector<Report> reports_;
  bool signedIn_ = false;
  bool signInAnswer_ = true;
  int signInRequests_ = 0;
  int achievementsShown_ = 0;
  int leaderboardsShown_ = 0;
};

}  // namespace platform
