#pragma once
// The pieces every scene of the game is made of: the interface canvas, the scene's services
// (music and volumes, analytics), the input manager, and a screen made from a layout under the
// canvas. Each scene builder (SceneRegistry.cpp) puts them together with its own content.
#include <string>

#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro::App {

// The root of the interface (1920 x 1080 reference, width and height matched half and half),
// with the sound source that plays the interface's one-shot sounds.
platform::SceneObject& BuildInterfaceCanvas(platform::SceneGraph& world);
// The sound manager with the music's source, and the analytics controller.
void BuildSceneServices(platform::SceneGraph& world);
// The screen of the layout at templatePath under the canvas; none (logged) when it is missing.
platform::SceneObject* BuildScreen(platform::SceneGraph& world, platform::SceneObject& canvas, const std::string& templatePath);

}  // namespace Velonti::Mosaro::App

namespace Velonti::Mosaro {
class CameraController;
}

namespace Velonti::Mosaro::App {

// A menu's backdrop: the main camera with a CameraController that the scrolling page moves
// sideways (Transition placing, the parallax), and the layered pictures of the environment
// template at templatePath in front of it. Returns the camera controller.
CameraController& BuildMenuBackdrop(platform::SceneGraph& world, const std::string& templatePath);

}  // namespace Velonti::Mosaro::App
