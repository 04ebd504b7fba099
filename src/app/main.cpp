// mosaro: starts the engine and runs the game.
#include <csignal>
#include <exception>
#include <iostream>

#include "app/AutoplayCommand.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/LevelsCommand.h"
#include "app/PlayCommand.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "ui/ScenesController.h"
#ifdef MOSARO_HAS_SDL_BACKEND
#include "platform/backend/sdl/SdlFactory.h"
#endif

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  using namespace Velonti::Mosaro;
  const App::ParseResult parsed = App::ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const App::Options& options = parsed.options;
  if (options.command == App::Command::LevelsCheck || options.command == App::Command::LevelsBuild) {
    return App::RunLevelsCommand(options);
  }
  if (options.command == App::Command::Autoplay) return App::RunAutoplay(options, std::cout).exitCode;
  if (options.command == App::Command::Play) return App::RunPlay(options);
  if (options.command == App::Command::Screenshot) return App::RunScreenshot(options);

  platform::EngineSettings settings;
  settings.contentDir = options.contentDir;
  settings.dataDir = options.dataDir;
  settings.seed = options.seed;
  if (!options.headless) {
#ifdef MOSARO_HAS_SDL_BACKEND
    platform::SdlOptions window;
    window.title = "Mosaro";
    settings.backend = platform::MakeSdlBackend(window);
    if (!settings.backend) {
      platform::log::Error("Mosaro needs a window to run in; start it with --headless to run without one");
      return 1;
    }
#else
    platform::log::Error("This build has no window: start it with --headless");
    return 1;
#endif
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    platform::Engine engine(std::move(settings));
#ifdef MOSARO_HAS_SDL_BACKEND
    if (!options.headless) {
      if (auto sound = platform::MakeSdlAudioBackend()) engine.Audio().SetBackend(std::move(sound));
    }
#endif
    App::SetUpGame(engine);
    platform::log::Info("Mosaro started (seed {})", engine.Rng().Seed());
    // The game starts in the loading scene: its screen runs the start actions and opens the
    // main menu.
    engine.World().LoadScene(ScenesController::SCENE_LOADING);
    uint64_t frames = 0;
    while (!engine.QuitRequested() && !stopRequested && (!options.frames || frames < *options.frames)) {
      engine.Frame();
      ++frames;
    }
    App::LeaveGame();
    App::TearDownGame(engine);
  } catch (const std::exception& e) {
    platform::log::Error("Mosaro stopped on an error: {}", e.what());
    return 1;
  }
  return 0;
}
