#pragma once
// mosaro play --mode MODE: a window straight into a game of a mode (a developer's shortcut past
// the menus). mosaro screenshot --mode MODE --out FILE.png [--frames N] [--size WxH] [--seed S]:
// the same game run headless for N frames on a simulated clock, its last frame drawn by the
// real renderer and written as a PNG.
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

// Opens the game scene for the configuration a MODE names (see AutoplayConfigurationPath): its
// game screen starts a new game or asks whether to continue the saved one; false when MODE
// names no configuration that loads.
bool OpenGame(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& mode);
// Saves the game being played before the application leaves it.
void LeaveGame();

// Both return the exit status: 0, 1 when the game or the picture cannot be made, 2 for a bad
// MODE.
int RunPlay(const Options& options);
int RunScreenshot(const Options& options);

}  // namespace Velonti::Mosaro::App
