#pragma once
// Wiring of the game onto the engine: asset types, builders and scenes.
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

void SetUpGame(platform::Engine& engine);
void TearDownGame(platform::Engine& engine);

// What the loading scene and the main menu do at the start of a run, for a tool that opens a
// scene directly (a game of one mode, a screenshot): the start actions (graphics quality, games
// service, push service; once per engine) and the saves loaded into GameModesController.
void RunStartActions(platform::Engine& engine);

}  // namespace Velonti::Mosaro::App
