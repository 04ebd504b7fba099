/*
 * Adds the shared objects of a scene to the graph it is given. The canvas comes first, since the
 * screen is instantiated as its child; the services do not depend on either. Nothing here looks
 * for objects made earlier, so a second call makes a second set.
 */
#include "app/SceneParts.h"

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Audio/SoundManager.h"

namespace Velonti::Mosaro::App {

platform::SceneObject& BuildInterfaceCanvas(platform::SceneGraph& world) {
  platform::SceneObject& canvasObject = world.CreateObject("Canvas");
  platform::RectTransform::Of(canvasObject);
  canvasObject.AddComponent<platform::Canvas>();
  auto& scaler = canvasObject.AddComponent<platform::CanvasScaler>();
  scaler.scaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920.0f, 1080.0f};
  scaler.matchWidthOrHeight = 0.5f;
  canvasObject.AddComponent<platform::AudioSource>();
  return canvasObject;
}

void BuildSceneServices(platform::SceneGraph& world) {
  // The first controller made stays for the whole run; a later one removes itself.
  platform::SceneObject& sound = world.CreateObject("SoundManager");
  // The source goes on before the manager, so it is already on the object when the manager is
  // added.
  sound.AddComponent<platform::AudioSource>();
  sound.AddComponent<Audio::SoundManager>();
  world.CreateObject("AnalyticsController").AddComponent<Analytics::AnalyticsController>();
}

platform::SceneObject* BuildScreen(platform::SceneGraph& world, platform::SceneObject& canvas, const std::string& templatePath) {
  const platform::ObjectTemplate* screen = platform::Resources::Current().LoadTemplate(templatePath);
  // A template that does not load leaves the canvas in place without a screen, so callers have to
  // check for null.
  if (!screen) {
    platform::log::Error("The scene '{}' has no screen ('{}')", world.ActiveSceneName(), templatePath);
    return nullptr;
  }
  return &screen->Instantiate(world, &canvas);
}

}  // namespace Velonti::Mosaro::App
