#pragma once
// The five scenes of the game, each made by a registered builder:
//   "loading_scene"          the loading screen (the scene the game starts in)
//   "new_ui_scene"           the main menu
//   "game_scene"             a game of any mode (GameScene.h)
//   "origin_menu"            the collection menu
//   "scrolled_tutorial_menu" the how-to-play pages
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro::App {

void RegisterLoadingScene(platform::SceneGraph& world);
void RegisterMainMenuScene(platform::SceneGraph& world);
void RegisterOriginMenuScene(platform::SceneGraph& world);
void RegisterTutorialMenuScene(platform::SceneGraph& world);

// All five.
void RegisterScenes(platform::SceneGraph& world);

}  // namespace Velonti::Mosaro::App
