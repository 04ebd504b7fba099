#include "app/GameScene.h"

#include <glm/gtc/quaternion.hpp>

#include "app/SceneParts.h"
#include "board/BoardFraming.h"
#include "board/InputManager.h"
#include "board/TileCursor.h"
#include "board/TilesGroupController.h"
#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"

namespace Velonti::Mosaro::App {

void BuildGameScene(platform::SceneGraph& world) {
  platform::SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetPosition(kCameraPosition);
  cameraObject.SetLocalRotation(glm::quatLookAtLH(glm::normalize(kCameraTarget - kCameraPosition), glm::vec3(0, 1, 0)));
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.fieldOfView = 40.0f;
  // The stack fills the part of the screen the game screen leaves free (it tells the framing).
  cameraObject.AddComponent<BoardFraming>().Target = kCameraTarget;

  world.CreateObject("Input").AddComponent<InputManager>();

  platform::SceneObject& root = world.CreateObject("TilesRoot");
  root.SetTag(BasicGameMode::kTilesRootTag);
  world.CreateObject("Sound", &root).AddComponent<platform::AudioSource>();
  root.AddComponent<TilesGroupController>();
  root.AddComponent<TileCursor>();

  BuildSceneServices(world);
  world.CreateObject("GameController").AddComponent<GameController>();

  // The game screen: it starts the game, shows the heads-up display and every dialog of play.
  platform::SceneObject& canvas = BuildInterfaceCanvas(world);
  BuildScreen(world, canvas, kGameScreenTemplate);
}

void RegisterGameScene(platform::SceneGraph& world) {
  world.RegisterScene(kGameSceneName, [](platform::SceneGraph& graph) { BuildGameScene(graph); });
}

}  // namespace Velonti::Mosaro::App
