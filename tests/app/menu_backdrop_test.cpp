// The menus' backdrop as the scenes make it from the shipped content: the main camera that the
// scrolling page moves sideways, and layered pictures that still fill the view at either end of
// the camera's travel.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/SceneParts.h"
#include "app/ToolRun.h"
#include "board/CameraController.h"
#include "modes/backdrops/EnvironmentPlaceHelper.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

// Builds each menu's backdrop in a simulated engine at three screen sizes, moves the camera to
// both limits of its travel and checks by geometry, not by reading pixels, that the pictures cover
// the view. A case runs Make, then BuildMenuBackdrop, then Frame after ParallaxPosition is set,
// because the camera's position is checked as it stands after a frame. The engine, its data folder
// and its clock are replaced together, so nothing found in one world may be kept past the next
// Make.
class MenuBackdropTest : public ::testing::Test {
 protected:
  // Can be called repeatedly within one test: the first step tears down the previous game, so two
  // engines never exist side by side in the fixture.
  void Make(glm::ivec2 screen) {
    Drop();
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    options_.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options_.dataDir = data_.Path();
    options_.dataDirGiven = true;
    folder_ = std::make_unique<App::RunDataFolder>(options_, "menu-backdrop");
    // This call also sets time_, which is null until then and which Frame dereferences.
    engine_ = App::MakeSimulatedEngine(options_, *folder_, time_, screen, true);
    App::SetUpGame(*engine_);
  }
  ~MenuBackdropTest() override { Drop(); }
  // Works from the engine inwards: the game is torn down while the engine still lives, and the
  // engine goes before the folder it was made with. With nothing made it does nothing, so the
  // destructor can call it in any state.
  void Drop() {
    if (engine_) App::TearDownGame(*engine_);
    engine_.reset();
    folder_.reset();
  }
  void Frame() {
    time_->Advance(1.0 / 60.0);
    engine_->Frame();
  }

  testsupport::TempDir data_;
  App::Options options_;
  std::unique_ptr<App::RunDataFolder> folder_;
  platform::ManualTimeSource* time_ = nullptr;
  std::unique_ptr<platform::Engine> engine_;
  // Capturing begins with the fixture, before Make runs, so warnings logged while a backdrop is
  // built are caught.
  platform::log::LogCapture log;
};

TEST_F(MenuBackdropTest, EveryMenuFillsTheViewAtBothEndsOfTheParallax) {
  for (const glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2436, 1125), glm::ivec2(1024, 768)}) {
    for (const char* path : {"Environments/MainMenu", "Environments/OriginMenu", "Environments/TutorialMenu"}) {
      SCOPED_TRACE(std::string(path) + " on " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      Make(screen);
      M::CameraController& controller = App::BuildMenuBackdrop(engine_->World(), path);
      EXPECT_EQ(controller.Object().Tag(), "MainCamera");
      EXPECT_EQ(controller.PlacingType, M::CameraPlacingType::Transition);
      // With a limit of zero both ends of the travel would be the same place and the loop below
      // would prove nothing about movement.
      ASSERT_GT(controller.Limit, 0.0f) << "the content gives the camera room to move";
      const platform::Camera* camera = controller.GetCamera();
      ASSERT_NE(camera, nullptr);
      const std::vector<platform::SpriteRenderer*> layers = engine_->World().FindObjectsOfType<platform::SpriteRenderer>();
      ASSERT_GE(layers.size(), 2u);
      float deepest = 0.0f;
      for (const platform::SpriteRenderer* layer : layers) deepest = std::max(deepest, layer->Object().Position().z);
      for (const float travel : {-controller.Limit, controller.Limit}) {
        controller.ParallaxPosition = travel;
        Frame();
        const glm::vec3 eye = camera->Object().Position();
        EXPECT_NEAR(eye.x, controller.InitialPosition.x + travel, 1e-4f);
        for (const platform::SpriteRenderer* layer : layers) {
          const platform::SceneObject& object = layer->Object();
          const float depth = object.Position().z - eye.z;
          ASSERT_GT(depth, camera->nearClip) << object.Name();
          // The view is measured at this layer's own depth, since each layer stands at its own
          // distance from the camera.
          const glm::vec2 view = M::EnvironmentPlaceHelper::VisibleSize(*camera, depth, camera->Aspect());
          const glm::vec2 size = M::EnvironmentPlaceHelper::PictureSize(layer->sprite) * glm::vec2(object.LocalScale());
          // Relative to the camera the view spans -view/2 to view/2. A picture 12 wide centred at
          // 1 spans -5 to 7 and just covers a view 10 wide; centred at 1.5 it would start at -4.5
          // and fail on the left.
          const glm::vec2 centre = glm::vec2(object.Position()) - glm::vec2(eye);
          // The view's rectangle at the layer's depth lies inside the picture.
          EXPECT_LE(centre.x - size.x / 2.0f, -view.x / 2.0f + 1e-3f) << object.Name() << " left, travel " << travel;
          EXPECT_GE(centre.x + size.x / 2.0f, view.x / 2.0f - 1e-3f) << object.Name() << " right, travel " << travel;
          // The deepest picture fills the height too (the layers in front show it above them).
          if (object.Position().z < deepest) continue;
          EXPECT_LE(centre.y - size.y / 2.0f, -view.y / 2.0f + 1e-3f) << object.Name() << " bottom";
          EXPECT_GE(centre.y + size.y / 2.0f, view.y / 2.0f - 1e-3f) << object.Name() << " top";
        }
      }
    }
  }
}

TEST_F(MenuBackdropTest, AMissingBackdropLeavesACameraThatDoesNotMove) {
  Make({1280, 720});
  M::CameraController& controller = App::BuildMenuBackdrop(engine_->World(), "Environments/NoSuchMenu");
  EXPECT_NE(controller.GetCamera(), nullptr);
  EXPECT_FLOAT_EQ(controller.Limit, 0.0f);
  // The warning has to reach the capture even though Make limits the console to errors.
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "The menu has no backdrop 'Environments/NoSuchMenu'"));
}

}  // namespace
