#pragma once
// The games service's identifiers of every achievement and leaderboard: the two phone stores'
// and the one of the desktop's local games service, and the steps an incremental achievement
// needs. Comes with the content ("SocialServicesConfig"); a new config (no content) names every
// value by its own name on every platform (the leaderboards' with a Latin C).
#include <optional>
#include <string>
#include <vector>

#include "core/AssetSingleton.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro::SocialServices {

struct AchievementIDs {
  MosaroAchievements Achievement = MosaroAchievements::Consistency;
  std::string AndroidID;
  std::string IosID;
  std::string DesktopID;
  int GoalInSteps = 0;  // incremental achievements: the steps that complete it
};

struct LeaderboarIDs {
  MosaroLeaderboars Leaderboar = MosaroLeaderboars::DashModeHighScore;
  std::string AndroidID;
  std::string IosID;
  std::string DesktopID;
};

class SocialServicesConfig : public AssetSingleton<SocialServicesConfig> {
 public:
  static constexpr const char* kTypeName = "SocialServicesConfig";

  std::vector<AchievementIDs> Achievements;
  std::vector<LeaderboarIDs> Leaderboards;

  SocialServicesConfig();

  // Entries name their value by its name ("Consistency") or number. An entry that names no
  // value, or has a field of the wrong kind, is left out with a warning.
  void Read(const nlohmann::json& data) override;

  // The identifier of the running platform's service (the first entry of the value): the
  // Android one on Android, the iOS one on iOS, the desktop one everywhere else; empty when
  // there is no entry.
  std::string GetAchievementID(MosaroAchievements achievement) const;
  std::string GetLeaderboarID(MosaroLeaderboars leaderboard) const;
  // The achievement or leaderboard with this identifier on the running platform.
  std::optional<MosaroAchievements> AchievementWithID(const std::string& id) const;
  std::optional<MosaroLeaderboars> LeaderboardWithID(const std::string& id) const;
  const AchievementIDs* Find(MosaroAchievements achievement) const;
};

// Lets the content name the class.
void RegisterSocialServicesAssetTypes(platform::Resources& content);

}  // namespace Velonti::Mosaro::SocialServices
