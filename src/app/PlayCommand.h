#pragma once
// mosaro play --mode MODE: a window straight into a game of a mode (a developer's shortcut past
// the menus). mosaro screenshot [--scene NAME] [--mode MODE] --out FILE.png [--frames N]
// [--size WxH] [--seed S] [--dialog KIND]: one of the five scenes (by default the game scene,
// with MODE or the mode last chosen) run headless for N frames on a simulated clock, its last
// frame drawn by the real renderer and written as a PNG.
#include <filesystem>
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

// Opens the game scene for the configuration a MODE names (see AutoplayConfigurationPath): its
// game screen starts a new game or asks whether to continue the saved one; false when MODE
// names no configuration that loads.
bool OpenGame(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& mode);
// Opens a scene by name directly, as the scene flow would have left it: the start actions of the
// run done, the progress store loaded, the mode to play set to MODE (when given; for the game
// scene the mode last chosen otherwise, or the endless mode). The loading scene with a MODE
// shows the loading of a game of that mode. False when MODE names no configuration that loads
// or the scene is not registered.
bool OpenScene(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& scene,
               const std::string& mode,
               BasicGameModeInfo* chosen = nullptr);
// The configuration the player chose last: the mode in GameModesController, else the
// collection pack of the progress store's LastPlayed, else the endless mode; none when even
// that cannot be loaded.
BasicGameModeInfo* LastChosenMode(platform::Engine& engine, const std::filesystem::path& contentDir);
// Saves the game being played before the application leaves it.
void LeaveGame();

// Runs the game until it quits, the window closes, a signal arrives or options.frames have run:
// the engine with a window (headless when the options ask for it and headless is allowed), the
// game set up, `open` opening its first scene; at the end the game being played is saved.
// Returns the exit status: 0, or 1 when there is no window or `open` fails.
int RunGameLoop(const Options& options, bool allowHeadless, const std::function<bool(platform::Engine&)>& open);

// Both return the exit status: 0, 1 when the game or the picture cannot be made, 2 for a bad
// MODE.
int RunPlay(const Options& options);
int RunScreenshot(const Options& options);

}  // namespace Velonti::Mosaro::App
