#pragma once
// The game scene: the camera looking at the stack, the board's input manager, the board
// controller on the object tagged "TilesRoot" with its sound source, the sound manager with the
// music's source, the analytics controller, and the game controller, which plays the
// configuration chosen in GameModesController, and the game screen under the interface's
// canvas, which begins the game (a new one, or the continue question for a saved one) and
// offers pause, back and play again.
#include <glm/vec3.hpp>

#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro::App {

inline constexpr const char* kGameSceneName = "game_scene";
// The layout of the game screen.
inline constexpr const char* kGameScreenTemplate = "UI/GameScreen";

// Where the camera stands and what it looks at: above and in front of the stack, so that the
// tops of the tiles and one side show, as on a table.
inline constexpr glm::vec3 kCameraPosition{0.0f, 8.0f, -12.5f};
inline constexpr glm::vec3 kCameraTarget{0.0f, 0.3f, 0.0f};

// Makes the scene's objects in the current scene.
void BuildGameScene(platform::SceneGraph& world);
// Registers the scene under kGameSceneName.
void RegisterGameScene(platform::SceneGraph& world);

}  // namespace Velonti::Mosaro::App
