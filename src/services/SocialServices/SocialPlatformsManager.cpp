#include "services/SocialServices/SocialPlatformsManager.h"

#include <stdexcept>
#include <utility>

#include "platform/base/Log.h"
#include "platform/sdk/RecordingGamesService.h"

namespace Velonti::Mosaro::SocialServices {
namespace {

std::unique_ptr<SocialPlatformsManager>& Slot() {
  static std::unique_ptr<SocialPlatformsManager> instance;
  return instance;
}

// A value outside the enumeration has no name: its number stands in, in the log.
template <typename Enum>
std::string NameForLog(Enum value) {
  const std::string_view name = ToString(value);
  return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

SocialPlatformsManager& SocialPlatformsManager::Instance() {
  auto& instance = Slot();
  if (!instance) instance = std::make_unique<SocialPlatformsManager>();
  return *instance;
}

void SocialPlatformsManager::ResetInstance() { Slot().reset(); }

SocialPlatformsManager::SocialPlatformsManager()
    : provider_(std::make_unique<platform::RecordingGamesService>()) {}

void SocialPlatformsManager::SetProvider(std::unique_ptr<platform::GamesService> provider) {
  if (!provider) throw std::invalid_argument("Games service provider must not be empty");
  provider_ = std::move(provider);
}

void SocialPlatformsManager::ShowAchievementsUI() { provider_->ShowAchievements(); }

void SocialPlatformsManager::ShowLeaderboardUI() { provider_->ShowLeaderboards(); }

void SocialPlatformsManager::ResetAchievementsProgress() {
  for (int value = 0;; ++value) {
    const auto achievement = static_cast<MosaroAchievements>(value);
    if (ToString(achievement).empty()) break;
    SendAchievementProgress(achievement, 0.0);
  }
}

std::string SocialPlatformsManager::GetAchievementID(MosaroAchievements achievement) const {
  return std::string(ToString(achievement));
}

std::string SocialPlatformsManager::GetLeaderboarID(MosaroLeaderboars leaderboard) const {
  return std::string(ToString(leaderboard));
}

void SocialPlatformsManager::SendAchievementProgress(MosaroAchievements achievement, double progress) {
  const std::string id = GetAchievementID(achievement);
  if (id.empty()) {
    platform::log::Error("Achievement {} not registered", NameForLog(achievement));
    return;
  }
  provider_->ReportProgress(id, progress, [](bool success) {
    platform::log::Info("onProgressReported {}", TrueFalse(success));
  });
}

void SocialPlatformsManager::IncrementAchievementProgress(MosaroAchievements achievement, int steps) {
  const std::string id = GetAchievementID(achievement);
  if (id.empty()) {
    platform::log::Error("Achievement {} not registered", NameForLog(achievement));
    return;
  }
  provider_->IncrementSteps(id, steps);
}

void SocialPlatformsManager::SendLeaderboardScore(MosaroLeaderboars leaderboard, int64_t score) {
  platform::log::Info("Report score to {} -> {}", NameForLog(leaderboard), score);
  const std::string id = GetLeaderboarID(leaderboard);
  if (id.empty()) {
    platform::log::Error("Leaderboard {} not registered", NameForLog(leaderboard));
    return;
  }
  provider_->ReportScore(id, score, [](bool success) {
    platform::log::Info("onScoreReported {}", TrueFalse(success));
  });
}

}  // namespace Velonti::Mosaro::SocialServices
