/*
 * Shows the loading animation and caption, waits, then hands the target scene to ScenesController.
 * OnCreate finds the two child widgets, and OnStart picks the look from the target scene and the
 * chosen mode before starting the Proceed routine. Either widget may be missing: its step is
 * skipped and loading still goes on.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <utility>

#include "modes/DashGameModeInfo.h"
#include "modes/GameModesController.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/AsEarlyAsPossible.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::UI {

// The mode counts only when the game scene is the target, so endless-mode info left over on the
// way to another scene does not give the endless look. Within the game scene, a mode of none of
// the four tested types falls through to type 1 with no caption key.
LoadingScreen::Look LoadingScreen::LookFor(const std::string& targetScene, const BasicGameModeInfo* modeInfo) {
  if (targetScene == ScenesController::SCENE_GAME && modeInfo) {
    if (dynamic_cast<const DashGameModeInfo*>(modeInfo)) return {0, "EndlessMode.Tag"};
    if (dynamic_cast<const OriginsGameModeInfo*>(modeInfo)) return {2, "OriginalMode.Tag"};
    if (dynamic_cast<const RelaxationGameModeInfo*>(modeInfo)) return {3, "ZenMode"};
    if (dynamic_cast<const TutorialGameModeInfo*>(modeInfo)) return {4, "Tutorial.Tag"};
  }
  if (targetScene == ScenesController::SCENE_SCROLLED_TUTORIAL) return {4, "Tutorial.Tag"};
  return {1, {}};
}

void LoadingScreen::OnCreate() {
  _animator = Object().GetComponentInChildren<platform::AnimationController>(true);
  _text = Object().GetComponentInChildren<platform::TextWidget>(true);
  AsEarlyAsPossible::onApplicationStart();
}

void LoadingScreen::OnStart() {
  if (platform::AnimationController* animator = _animator.Get()) animator->SetBool("enabled", true);
  // The general caption is set first and stays when the look brings no key of its own.
  SetCaption("LoadingTitle");
  const std::string target = ScenesController::TargetScene().value_or(std::string());
  const Look look = LookFor(target, GameModesController::Instance().ModeInfo.Get());
  if (!look.captionKey.empty()) SetCaption(look.captionKey);
  if (platform::AnimationController* animator = _animator.Get()) animator->SetInteger("type", look.type);
  StartRoutine(Proceed(target));
}

// The name is taken by value because the routine outlives the local string in OnStart.
platform::Routine LoadingScreen::Proceed(std::string sceneName) {
  // The run's first loading screen counts its second from the start of the process: the window
  // and the set-up before its first frame took part of it already.
  float wait = kShowSeconds;
  // If 0.4 seconds passed before the first frame, 0.6 remain to wait; after 1.5 seconds the wait
  // is clamped to 0. Later loading screens wait the full time.
  if (platform::Engine::HasCurrent() && platform::Engine::Current().Time().FrameCount() <= 1) {
    wait = std::max(0.0f, wait - static_cast<float>(platform::Engine::Current().SecondsBeforeFirstFrame()));
  }
  co_await platform::WaitSecondsRealtime{wait};
  co_await ScenesController::ProceedLoadingScene(Object().Graph().OwnerEngine(), std::move(sceneName));
}

void LoadingScreen::SetCaption(const std::string& key) {
  platform::TextWidget* text = _text.Get();
  if (!text) return;
  // Without a localization manager the caption is blanked instead of showing the raw key.
  const Localization::LocalizationManager* manager = Localization::LocalizationManager::Instance();
  text->SetText(manager ? manager->GetLocalizationValue(key) : std::string());
}

void RegisterLoadingScreenComponents() {
  platform::WidgetComponentRegistry::Register(
      LoadingScreen::kTypeName,
      [](platform::SceneObject& object, const nlohmann::json&, platform::WidgetLayoutContext&) {
        object.AddComponent<LoadingScreen>();
      });
}

}  // namespace Velonti::Mosaro::UI
