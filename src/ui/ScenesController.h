#pragma once
// The scene flow. Every change of scene passes through the loading scene: the caller names the
// target and may hand over a transition record; the loading screen shows its animation for a
// second, runs the record's LoadingRoutine, decides whether an interstitial is due (on the way
// back to a menu), then loads the target in the background and switches to it. The target's
// screens read the record with RequestLoadInfo.
//
//   GameModesController::Instance().ModeInfo = info;
//   StartRoutine(ScenesController::LoadGameScene(nullptr));
//   ...
//   if (auto record = ScenesController::RequestLoadInfo<OriginTransitionInfo>()) ...
//
// A load routine runs on one of the caller's components and ends with the caller's scene.
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Routine.h"
#include "modes/ScenesTransitionInfo.h"

namespace Velonti::Mosaro {

class ScenesController {
 public:
  static constexpr const char* SCENE_LOADING = "loading_scene";
  static constexpr const char* SCENE_GAME = "game_scene";
  static constexpr const char* SCENE_MAIN_MENU = "new_ui_scene";
  static constexpr const char* SCENE_SCROLLED_TUTORIAL = "scrolled_tutorial_menu";
  static constexpr const char* SCENE_ORIGIN_MENU = "origin_menu";

  ScenesController() = delete;

  static platform::Routine LoadGameScene(TransitionInfoPtr transitionInfo);
  static platform::Routine LoadMainMenuScene(TransitionInfoPtr transitionInfo);
  static platform::Routine LoadTutorialScene(TransitionInfoPtr transitionInfo);
  static platform::Routine LoadOriginScene(TransitionInfoPtr transitionInfo);

  // Run by the loading screen: the record's preparatory work, the ad moment, the background
  // load of the target ("new_ui_scene" when sceneName is empty), in the loading screen's engine.
  static platform::Routine ProceedLoadingScene(platform::Engine& engine, std::string sceneName);

  // The latest transition's record when it is a T (or derives from it), else none. It stays
  // until the next transition replaces it.
  template <typename T>
  static std::shared_ptr<T> RequestLoadInfo() {
    return std::dynamic_pointer_cast<T>(_transitionInfo);
  }

  // Hands a record to the next scene opened straight, not through a load routine (the command
  // line's pictures of a menu as a player arriving there sees it).
  static void SetTransitionInfo(TransitionInfoPtr transitionInfo) { _transitionInfo = std::move(transitionInfo); }

  // The scene being loaded or loaded last, and the value it had before the latest transition;
  // both empty when the application starts.
  static const std::optional<std::string>& TargetScene() { return targetScene_; }
  static void SetTargetScene(std::optional<std::string> scene) { targetScene_ = std::move(scene); }
  static const std::optional<std::string>& PreviousSceneName() { return previousSceneName_; }
  static void SetPreviousSceneName(std::optional<std::string> scene) { previousSceneName_ = std::move(scene); }

  // Whether the way from PreviousSceneName to sceneName is a moment for an interstitial.
  static bool IsAdMoment(const std::string& sceneName);

  // Back to the state of a fresh start (tests, and a new engine in the same process).
  static void Reset();

 private:
  static platform::Routine LoadTargetScene(std::string targetScene, TransitionInfoPtr transitionInfo);
  static platform::Routine LoadingScene();

  static inline std::optional<std::string> targetScene_;
  static inline std::optional<std::string> previousSceneName_;
  static inline TransitionInfoPtr _transitionInfo;
};

}  // namespace Velonti::Mosaro
