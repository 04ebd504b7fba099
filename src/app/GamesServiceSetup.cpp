#include "app/GamesServiceSetup.h"

#include <map>
#include <string>

#include "platform/sdk/LocalGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"

namespace Velonti::Mosaro::App {

void InstallGamesService(platform::Engine& engine) {
  using namespace SocialServices;
  auto service = platform::LocalGamesService::OpenFile(engine.Data().Root() / platform::LocalGamesService::kFileName);
  const SocialServicesConfig& config = SocialServicesConfig::Instance();
  std::map<std::string, int> goals;
  for (const AchievementIDs& entry : config.Achievements) {
    const std::string id = config.GetAchievementID(entry.Achievement);
    if (entry.GoalInSteps > 0 && !id.empty()) goals.emplace(id, entry.GoalInSteps);
  }
  service->SetStepGoals(std::move(goals));
  SocialPlatformsManager::ResetInstance();
  SocialPlatformsManager::Instance().SetProvider(std::move(service));
}

}  // namespace Velonti::Mosaro::App
