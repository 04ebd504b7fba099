/*
 * Answers games-service calls at once from memory: each report is appended to one bounded list and
 * logged, and a callback, where one is given, runs before the call returns. Sign-in copies the
 * configured answer into the signed-in state, while the two screens are only counted. No call here
 * checks that state, so reports made while signed out are recorded too.
 */
#include "platform/sdk/RecordingGamesService.h"

#include "platform/base/BoundedRecord.h"
#include "platform/base/Log.h"

namespace platform {

void RecordingGamesService::SignIn(ResultCallback onResult) {
  ++signInRequests_;
  // Overwritten on each request, so a declined answer also ends an earlier sign-in. It is set
  // before the callback runs, so IsSignedIn already agrees with the callback's argument.
  signedIn_ = signInAnswer_;
  log::Info("Games service: sign-in {}", signedIn_ ? "succeeded" : "declined");
  if (onResult) onResult(signedIn_);
}

void RecordingGamesService::ReportProgress(const std::string& id, double progress, ResultCallback onResult) {
  AppendBounded(reports_, Report{Report::Kind::Progress, id, progress, 0}, kRecordingKept);
  log::Info("Games service: achievement {} progress {}", id, progress);
  if (onResult) onResult(true);
}

void RecordingGamesService::IncrementSteps(const std::string& id, int steps) {
  // Keeps the increment, not a running total: calls with 3 and then 2 leave two reports with
  // amounts 3 and 2.
  AppendBounded(reports_, Report{Report::Kind::Steps, id, 0.0, steps}, kRecordingKept);
  log::Info("Games service: achievement {} steps +{}", id, steps);
}

void RecordingGamesService::ReportScore(const std::string& id, int64_t score, ResultCallback onResult) {
  AppendBounded(reports_, Report{Report::Kind::Score, id, 0.0, score}, kRecordingKept);
  log::Info("Games service: leaderboard {} score {}", id, score);
  if (onResult) onResult(true);
}

void RecordingGamesService::ShowAchievements() {
  ++achievementsShown_;
  log::Info("Games service: achievements screen");
}

void RecordingGamesService::ShowLeaderboards() {
  ++leaderboardsShown_;
  log::Info("Games service: leaderboards screen");
}

}  // namespace platform
