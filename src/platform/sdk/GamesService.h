#pragma once
// A games service provider: the player's sign-in, achievements and leaderboards as the platform
// offers them. Identifiers are the service's own texts. Results arrive through callbacks on the
// main thread, possibly after the call returned.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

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
};

}  // namespace platform
