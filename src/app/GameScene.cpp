#include "app/GameScene.h"

#include <glm/gtc/quaternion.hpp>

#include "board/InputManager.h"
#include "board/TilesGroupController.h"
#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Audio/SoundManager.h"

namespace Velonti::Mosaro::App {

void BuildGameScene(platform::SceneGraph& world) {
  platform::SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetPosition(kCameraPosition);
  cameraObject.SetLocalRotation(glm::quatLookAtLH(glm::normalize(kCameraTarget - kCameraPosition), glm::vec3(0, 1, 0)));
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.fieldOfView = 40.0f;

  world.CreateObject("Input").AddComponent<InputManager>();

  platform::SceneObject& root = world.CreateObject("TilesRoot");
  root.SetTag(BasicGameMode::kTilesRootTag);
  world.CreateObject("Sound", &root).AddComponent<platform::AudioSource>();
  root.AddComponent<TilesGroupController>();

  // The music and the volumes, and the analytics of the game (the first controller made
  // stays for the whole run; a later one removes itself).
  platform::SceneObject& sound = world.CreateObject("SoundManager");
  sound.AddComponent<platform::AudioSource>();
  sound.AddComponent<Audio::SoundManager>();
  world.CreateObject("AnalyticsController").AddComponent<Analytics::AnalyticsController>();

  world.CreateObject("GameController").AddComponent<GameController>();

  // The root of the interface: the screens and dialogs go under it; its sound source plays
  // their one-shot sounds.
  platform::SceneObject& canvasObject = world.CreateObject("Canvas");
  platform::RectTransform::Of(canvasObject);
  canvasObject.AddComponent<platform::Canvas>();
  auto& scaler = canvasObject.AddComponent<platform::CanvasScaler>();
  scaler.scaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920.0f, 1080.0f};
  scaler.matchWidthOrHeight = 0.5f;
  canvasObject.AddComponent<platform::AudioSource>();

  // The game screen: it starts the game, shows the heads-up display and every dialog of play.
  if (const platform::ObjectTemplate* screen = platform::Resources::Current().LoadTemplate(kGameScreenTemplate)) {
    screen->Instantiate(world, &canvasObject);
  } else {
    platform::log::Error("The game scene has no game screen ('{}'): no game starts", kGameScreenTemplate);
  }
}

void RegisterGameScene(platform::SceneGraph& world) {
  world.RegisterScene(kGameSceneName, [](platform::SceneGraph& graph) { BuildGameScene(graph); });
}

}  // namespace Velonti::Mosaro::App
