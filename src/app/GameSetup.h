#pragma once
// Wiring of the game onto the engine: asset types, builders and scenes.
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

void SetUpGame(platform::Engine& engine);
void TearDownGame(platform::Engine& engine);

}  // namespace Velonti::Mosaro::App
