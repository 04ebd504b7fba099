// The three menu scenes: the main menu, the collection menu and the how-to-play pages. Each is
// its layered backdrop with the camera the page moves sideways, an input manager (back key and
// Tab), the scene's services and the menu's scrolling page under the canvas.
#include "app/SceneParts.h"
#include "app/Scenes.h"
#include "board/BaseInputManager.h"
#include "board/CameraController.h"
#include "board/MainMenuInputManager.h"
#include "platform/base/Log.h"
#include "services/Consent/ConsentScreen.h"
#include "ui/ScenesController.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro::App {
namespace {

constexpr const char* kConsentScreenLayout = "UI/ConsentScreen";

// Returns the scene's canvas.
template <typename Input>
platform::SceneObject& BuildMenuScene(platform::SceneGraph& world, const char* backdrop, const char* layout) {
  CameraController& camera = BuildMenuBackdrop(world, backdrop);
  world.CreateObject("Input").AddComponent<Input>();
  BuildSceneServices(world);
  platform::SceneObject& canvas = BuildInterfaceCanvas(world);
  platform::SceneObject* screen = BuildScreen(world, canvas, layout);
  if (!screen) return canvas;
  if (auto* menu = screen->GetComponent<UI::ScrollableMenu>()) {
    menu->CameraController = &camera;
  } else {
    platform::log::Error("The menu screen '{}' has no scrolling page", layout);
  }
  return canvas;
}

}  // namespace

void RegisterMainMenuScene(platform::SceneGraph& world) {
  world.RegisterScene(ScenesController::SCENE_MAIN_MENU, [](platform::SceneGraph& graph) {
    platform::SceneObject& canvas = BuildMenuScene<MainMenuInputManager>(graph, "Environments/MainMenu", "UI/MainMenu");
    // Until the player accepts them, the terms come over the menu before anything else.
    if (!ConsentScreen::IsAccepted(graph.OwnerEngine().Prefs())) BuildScreen(graph, canvas, kConsentScreenLayout);
  });
}

void RegisterOriginMenuScene(platform::SceneGraph& world) {
  world.RegisterScene(ScenesController::SCENE_ORIGIN_MENU, [](platform::SceneGraph& graph) {
    BuildMenuScene<BaseInputManager>(graph, "Environments/OriginMenu", "UI/OriginMenu");
  });
}

void RegisterTutorialMenuScene(platform::SceneGraph& world) {
  world.RegisterScene(ScenesController::SCENE_SCROLLED_TUTORIAL, [](platform::SceneGraph& graph) {
    BuildMenuScene<BaseInputManager>(graph, "Environments/TutorialMenu", "UI/TutorialMenu");
  });
}

}  // namespace Velonti::Mosaro::App
