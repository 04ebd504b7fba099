// The loading scene: a camera that clears to the night blue of the loading screen, the scene's
// services, and the loading screen under the interface's canvas. Every change of scene passes
// through it, and the game starts in it.
#include "app/Scenes.h"

#include "app/SceneParts.h"
#include "platform/render/Camera.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::App {
namespace {

constexpr const char* kLoadingScreenTemplate = "UI/LoadingScreen";

void BuildLoadingScene(platform::SceneGraph& world) {
  platform::SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.backgroundColor = {0.043f, 0.078f, 0.165f, 1.0f};

  BuildSceneServices(world);
  platform::SceneObject& canvas = BuildInterfaceCanvas(world);
  BuildScreen(world, canvas, kLoadingScreenTemplate);
}

}  // namespace

void RegisterLoadingScene(platform::SceneGraph& world) {
  world.RegisterScene(ScenesController::SCENE_LOADING, BuildLoadingScene);
}

}  // namespace Velonti::Mosaro::App
