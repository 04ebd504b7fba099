#include "app/GameSetup.h"

#include "app/GamesServiceSetup.h"
#include "app/Scenes.h"
#include "board/AssetReference.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "board/TileTemplates.h"
#include "challenges/ChallengeAssetTypes.h"
#include "challenges/MonthGenerator.h"
#include "challenges/ServedBundles.h"
#include "core/GameHooks.h"
#include "core/ObjectPooler.h"
#include "core/ReleaseObjectTimer.h"
#include "modes/GameModesController.h"
#include "modes/ModeAssetTypes.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/content/AssetFields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/widgets/WidgetLayout.h"
#include "progress/ProgressController.h"
#include "services/Ads/AdsManager.h"
#include "platform/device/DeviceInfo.h"
#include "services/Consent/ConsentLinks.h"
#include "services/Consent/ConsentScreen.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "ui/AsEarlyAsPossible.h"
#include "ui/ScenesController.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace Velonti::Mosaro::App {

void SetUpGame(platform::Engine& engine) {
  // What content may name: the built-in tile templates and the configuration classes.
  platform::RegisterAnimationAssetTypes(engine.Content());
  // Particle effects described as content; one with a "ReleaseTime" goes back to its pool that
  // long after it was spawned.
  platform::RegisterParticleSystemBuilder(engine.Content(), [](platform::SceneObject& root, const nlohmann::json& layout) {
    float releaseTime = 0.0f;
    if (platform::fields::Read(layout, "ReleaseTime", releaseTime)) root.AddComponent<ReleaseObjectTimer>().ReleaseTime = releaseTime;
  });
  // Screens and dialogs described as JSON layouts, and the game's component types in them.
  platform::RegisterWidgetLayoutBuilder(engine.Content());
  Localization::RegisterLocalizedComponents();
  RegisterTileTemplates(engine.Content());
  // Scene backdrops described as content (content/Environments/*).
  RegisterEnvironmentTemplates(engine.Content());
  RegisterBoardAssetTypes(engine.Content());
  RegisterModeAssetTypes(engine.Content());
  Localization::RegisterLocalizationAssetTypes(engine.Content());
  RegisterQualityAssetTypes(engine.Content());
  SocialServices::RegisterSocialServicesAssetTypes(engine.Content());
  RegisterChallengeAssetTypes(engine.Content());
  RegisterConsentAssetTypes(engine.Content());
  RegisterConsentScreen();
  // The back key answers nothing while the terms are up.
  GameHooks::Of(engine.World()).ConsentScreenShown = &ConsentScreen::IsShown;
  // The game's own pages (the terms of use, the privacy policy) open from the content folder.
  platform::DeviceInfo::Current().SetOpenableFolder(engine.Content().ContentRoot());
  // The views and dialogs that interface layouts name, and the dialogs' templates holder.
  UI::RegisterViewComponents();
  UI::RegisterUIAssetTypes(engine.Content());
  // The built-in content host makes every month's daily challenges offline.
  RegisterMonthGenerator(engine.BuiltInHost(), engine.Content());
  // ... and serves the daily looks' bundles of the content.
  RegisterServedBundles(engine.BuiltInHost(), engine.Content());
  // The five scenes; the game starts in the loading scene, whose screen runs the start actions
  // (the main menu loads the saves). A new engine is a new run: the scene flow starts empty.
  RegisterScenes(engine.World());
  ScenesController::Reset();
  // Achievements and scores go to the local games profile in the data folder.
  InstallGamesService(engine);
}

void RunStartActions(platform::Engine& /*engine*/) {
  UI::AsEarlyAsPossible::onApplicationStart();
  // The main menu makes sure the ads service exists.
  AdsManager::Instance();
  GameModesController::Instance().SetProgress(ProgressController::Load());
}

void TearDownGame(platform::Engine& engine) {
  // Pools hold handles into the scenes that are about to go.
  ObjectPooler::Of(engine.World()).Clear();
  // The games profile closes with the run.
  SocialServices::SocialPlatformsManager::ResetInstance();
}

}  // namespace Velonti::Mosaro::App
