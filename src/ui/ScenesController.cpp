#include "ui/ScenesController.h"

#include <memory>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/Ads/AdsManager.h"

namespace Velonti::Mosaro {

namespace {

// The ad moment of a transition to sceneName: false when no interstitial is ready (the load
// goes on as usual), true when the ad takes over and its completion switches the scene.
bool ScenesAdMoment(const std::string& sceneName) {
  platform::log::Info("its moment for ads");
  AdsManager& ads = AdsManager::Instance();
  if (!ads.InterstitialAdsReady()) return false;
  platform::log::Info("ad is ready");
  // The handler removes itself first, then switches the scene at once.
  auto token = std::make_shared<platform::EventToken>();
  const platform::Handle<AdsManager> facade(ads);
  auto onFinished = [token, facade, sceneName] {
    if (AdsManager* live = facade.Get()) live->OnInterstitialAdsFinished.Unsubscribe(*token);
    platform::Engine::Current().World().LoadScene(sceneName);
    platform::log::Info("ad is finished");
  };
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  if (AdUnitIDs::IsFirstLevel(prefs)) {
    // The first interstitial that becomes due in a run is let go.
    AdUnitIDs::SetFirstLevelInSessionComplete(prefs);
    onFinished();
  } else {
    platform::log::Info("show onterstitial");
    *token = ads.OnInterstitialAdsFinished.Subscribe(onFinished);
    ads.ShowInterstitial(AdUnitIDs::AllLevels());
  }
  return true;
}

}  // namespace

platform::Routine ScenesController::LoadGameScene(TransitionInfoPtr transitionInfo) {
  return LoadTargetScene(SCENE_GAME, std::move(transitionInfo));
}

platform::Routine ScenesController::LoadMainMenuScene(TransitionInfoPtr transitionInfo) {
  return LoadTargetScene(SCENE_MAIN_MENU, std::move(transitionInfo));
}

platform::Routine ScenesController::LoadTutorialScene(TransitionInfoPtr transitionInfo) {
  return LoadTargetScene(SCENE_SCROLLED_TUTORIAL, std::move(transitionInfo));
}

platform::Routine ScenesController::LoadOriginScene(TransitionInfoPtr transitionInfo) {
  return LoadTargetScene(SCENE_ORIGIN_MENU, std::move(transitionInfo));
}

platform::Routine ScenesController::LoadTargetScene(std::string targetScene, TransitionInfoPtr transitionInfo) {
  _transitionInfo = std::move(transitionInfo);
  previousSceneName_ = targetScene_;
  targetScene_ = std::move(targetScene);
  co_await LoadingScene();
}

platform::Routine ScenesController::LoadingScene() {
  const std::shared_ptr<platform::SceneLoadOperation> load =
      platform::Engine::Current().World().LoadSceneInBackground(SCENE_LOADING);
  load->SetAllowSceneActivation(true);
  while (!load->IsDone()) co_await platform::NextFrame{};
}

bool ScenesController::IsAdMoment(const std::string& sceneName) {
  if (!previousSceneName_) return false;
  const std::string& previous = *previousSceneName_;
  if (sceneName == SCENE_MAIN_MENU) return previous != SCENE_ORIGIN_MENU;
  if (sceneName == SCENE_ORIGIN_MENU) return previous != SCENE_MAIN_MENU;
  return false;
}

platform::Routine ScenesController::ProceedLoadingScene(platform::Engine& engine, std::string sceneName) {
  if (sceneName.empty()) sceneName = SCENE_MAIN_MENU;

  // The record stays alive while its preparation runs, even if a new transition replaces it.
  if (const TransitionInfoPtr record = _transitionInfo) co_await record->LoadingRoutine(engine);

  if (IsAdMoment(sceneName) && ScenesAdMoment(sceneName)) co_return;

  // The target is built while the animation plays and switched in as one step.
  const std::shared_ptr<platform::SceneLoadOperation> load =
      engine.World().LoadSceneInBackground(sceneName);
  load->SetAllowSceneActivation(false);
  while (!load->IsDone()) {
    if (load->Progress() >= 0.9f) load->SetAllowSceneActivation(true);
    co_await platform::NextFrame{};
  }
}

void ScenesController::Reset() {
  targetScene_.reset();
  previousSceneName_.reset();
  _transitionInfo.reset();
}

}  // namespace Velonti::Mosaro
