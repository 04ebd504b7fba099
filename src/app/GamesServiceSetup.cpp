/*
 * Opens the local games profile, equips it with step goals and screens, and hands it to a fresh
 * social manager as its provider. The service is complete before it is moved, since the local
 * pointer is empty afterwards.
 */
#include "app/GamesServiceSetup.h"

#include <map>
#include <string>

#include "platform/sdk/LocalGamesService.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "ui/AchievementToast.h"
#include "ui/AchievementsView.h"
#include "ui/LeaderboardsView.h"

namespace Velonti::Mosaro::App {

void InstallGamesService(platform::Engine& engine) {
  using namespace SocialServices;
  auto service = platform::LocalGamesService::OpenFile(engine.Data().Root() / platform::LocalGamesService::kFileName);
  const SocialServicesConfig& config = SocialServicesConfig::Instance();
  std::map<std::string, int> goals;
  for (const AchievementIDs& entry : config.Achievements) {
    const std::string id = config.GetAchievementID(entry.Achievement);
    // Entries without a step goal or an identifier are left out; if an identifier comes twice,
    // emplace keeps the first goal.
    if (entry.GoalInSteps > 0 && !id.empty()) goals.emplace(id, entry.GoalInSteps);
  }
  service->SetStepGoals(std::move(goals));
  service->SetScreens([] { UI::AchievementsView::Create(); }, [] { UI::LeaderboardsView::Create(); });
  // Reset first: a provider or subscription given to the old manager would be lost with it.
  SocialPlatformsManager::ResetInstance();
  SocialPlatformsManager::Instance().SetProvider(std::move(service));
  // An unlock during play shows its notice at the top of the screen.
  SocialPlatformsManager::Instance().OnAchievementUnlocked.Subscribe([](MosaroAchievements achievement) {
    UI::AchievementToast::Show(achievement);
  });
}

}  // namespace Velonti::Mosaro::App
