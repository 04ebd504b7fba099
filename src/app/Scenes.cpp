/*
 * Passes one scene graph to five registration functions in turn, so a single call registers them
 * all.
 */
#include "app/Scenes.h"

#include "app/GameScene.h"

namespace Velonti::Mosaro::App {

void RegisterScenes(platform::SceneGraph& world) {
  RegisterLoadingScene(world);
  RegisterMainMenuScene(world);
  RegisterGameScene(world);
  RegisterOriginMenuScene(world);
  RegisterTutorialMenuScene(world);
}

}  // namespace Velonti::Mosaro::App
