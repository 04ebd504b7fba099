#include "app/PlayCommand.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "app/AutoplayCommand.h"
#include "app/GameScene.h"
#include "app/GameSetup.h"
#include "app/SampleDialogs.h"
#include "app/ToolRun.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#ifdef MOSARO_HAS_SDL_BACKEND
#include "platform/backend/sdl/Screenshot.h"
#include "platform/backend/sdl/SdlFactory.h"
#endif

namespace Velonti::Mosaro::App {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int UnknownMode(const Options& options) {
  std::cerr << "mosaro: unknown mode '" << options.autoplayMode
            << "' (endless, relaxation, tutorial or collection:<pack name>)\n";
  return 2;
}

}  // namespace

bool OpenGame(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& mode) {
  const std::string path = AutoplayConfigurationPath(mode, contentDir);
  BasicGameModeInfo* info = path.empty() ? nullptr : engine.Content().Load<BasicGameModeInfo>(path);
  if (!info) return false;
  GameModesController::Instance().ModeInfo = info;
  engine.World().LoadScene(kGameSceneName);
  return true;
}

void LeaveGame() {
  if (GameController* controller = GameController::Instance.Get()) controller->ExitGame();
}

int RunPlay(const Options& options) {
#ifdef MOSARO_HAS_SDL_BACKEND
  if (AutoplayConfigurationPath(options.autoplayMode, options.contentDir).empty()) return UnknownMode(options);
  platform::EngineSettings settings;
  settings.contentDir = options.contentDir;
  settings.dataDir = options.dataDir;
  settings.seed = options.seed;
  platform::SdlOptions window;
  window.title = "Mosaro";
  settings.backend = platform::MakeSdlBackend(window);
  if (!settings.backend) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    platform::Engine engine(std::move(settings));
    if (auto sound = platform::MakeSdlAudioBackend()) engine.Audio().SetBackend(std::move(sound));
    SetUpGame(engine);
    if (!OpenGame(engine, options.contentDir, options.autoplayMode)) return 1;
    uint64_t frames = 0;
    while (!engine.QuitRequested() && !stopRequested && (!options.frames || frames < *options.frames)) {
      engine.Frame();
      ++frames;
    }
    LeaveGame();
    engine.Shutdown();
    TearDownGame(engine);
  } catch (const std::exception& e) {
    platform::log::Error("Mosaro stopped on an error: {}", e.what());
    return 1;
  }
  return 0;
#else
  (void)options;
  platform::log::Error("This build has no window: mosaro play needs one");
  return 1;
#endif
}

int RunScreenshot(const Options& options) {
#ifdef MOSARO_HAS_SDL_BACKEND
  if (AutoplayConfigurationPath(options.autoplayMode, options.contentDir).empty()) return UnknownMode(options);
  RunDataFolder data(options, "screenshot");
  try {
    platform::ManualTimeSource* time = nullptr;
    const auto made = MakeSimulatedEngine(options, data, time, {options.width, options.height}, !options.dataDirGiven);
    platform::Engine& engine = *made;
    SetUpGame(engine);
    if (!OpenGame(engine, options.contentDir, options.autoplayMode)) return 1;
    auto runFrames = [&](int frames) {
      for (int frame = 0; frame < frames; ++frame) {
        time->Advance(1.0 / 30.0);
        engine.Frame();
      }
    };
    runFrames(options.screenshotFrames);
    if (!options.screenshotDialog.empty()) {
      if (!OpenSampleDialog(options.screenshotDialog, options.autoplayMode)) return 1;
      runFrames(15);  // half a second: the dialog's show animation is over
    }
    const bool written = platform::RenderScreenshot(engine, options.width, options.height, options.screenshotFile.string());
    engine.Shutdown();
    TearDownGame(engine);
    return written ? 0 : 1;
  } catch (const std::exception& e) {
    platform::log::Error("mosaro screenshot stopped on an error: {}", e.what());
    return 1;
  }
#else
  (void)options;
  platform::log::Error("This build has no renderer: mosaro screenshot needs one");
  return 1;
#endif
}

}  // namespace Velonti::Mosaro::App
