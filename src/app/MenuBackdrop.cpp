#include "app/SceneParts.h"

#include "board/CameraController.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "modes/backdrops/ParallaxHolder.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/render/Camera.h"

namespace Velonti::Mosaro::App {
namespace {

// Where the menus' camera stands: it looks along +z at the layered pictures, and the
// scrolling page moves it sideways from there.
constexpr glm::vec3 kMenuCameraPosition{0.0f, 0.0f, 0.0f};
constexpr float kMenuCameraFieldOfView = 50.0f;

}  // namespace

CameraController& BuildMenuBackdrop(platform::SceneGraph& world, const std::string& templatePath) {
  platform::SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetPosition(kMenuCameraPosition);
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.fieldOfView = kMenuCameraFieldOfView;
  camera.backgroundColor = {0.06f, 0.07f, 0.12f, 1.0f};
  auto& controller = cameraObject.AddComponent<CameraController>();
  controller.PlacingType = CameraPlacingType::Transition;
  controller.InitialPosition = kMenuCameraPosition;

  // The pictures stand in front of the camera as it is now, so they are made after it.
  if (const platform::ObjectTemplate* environment = platform::Resources::Current().LoadTemplate(templatePath)) {
    platform::SceneObject& made = environment->Instantiate(world);
    // The pictures have room for the camera to move this far either way.
    controller.Limit = EnvironmentParallaxLimit(*environment);
    if (auto* layers = made.GetComponent<ParallaxHolder>()) layers->CameraController = &controller;
  } else {
    controller.Limit = 0.0f;
    platform::log::Warning("The menu has no backdrop '{}'", templatePath);
  }
  return controller;
}

}  // namespace Velonti::Mosaro::App
