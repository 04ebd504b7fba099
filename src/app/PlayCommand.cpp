#include "app/PlayCommand.h"

#include "app/DailyAutoplay.h"
#include "ui/DailyGameStartView.h"

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/AutoplayCommand.h"
#include "app/ContentCheck.h"
#include "app/DesktopProviders.h"
#include "app/DesktopWindow.h"
#include "app/GameScene.h"
#include "app/GameSetup.h"
#include "app/SampleDialogs.h"
#include "app/ToolRun.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "modes/OriginsCollection.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "progress/BaseTitleModeInfo.h"
#include "services/Consent/ConsentScreen.h"
#include "progress/ProgressController.h"
#include "ui/ScenesController.h"
#ifdef MOSARO_HAS_SDL_BACKEND
#include "platform/backend/sdl/Screenshot.h"
#include "platform/backend/sdl/SdlFactory.h"
#endif

namespace Velonti::Mosaro::App {
namespace {

// A volatile sig_atomic_t is what a signal handler may portably write. The handler only sets it;
// the frame loop reads it between frames and leaves in the usual way.
volatile std::sig_atomic_t stopRequested = 0;
// Frames of the loading screen that are surely before it moves on (it waits one second).
constexpr int kLoadingSceneFrames = 25;
void OnSignal(int) { stopRequested = 1; }

int UnknownMode(const Options& options) {
  std::cerr << "mosaro: unknown mode '" << options.autoplayMode
            << "' (endless, relaxation, tutorial or collection:<pack name>)\n";
  return 2;
}

// The collection menu opened with a pack shows the packs of the pack's collection, as a player
// coming back from a game of it sees them; false when no collection of the set lists the pack.
bool ArriveAtThePacksOf(platform::Engine& engine, const BasicGameModeInfo& chosen) {
  const auto* pack = dynamic_cast<const OriginsGameModeInfo*>(&chosen);
  const auto* set = pack ? engine.Content().Load<OriginsCollectionSet>("Collections/Collections") : nullptr;
  if (!set) return false;
  for (const auto& reference : set->Collections) {
    const OriginsCollection* collection = reference.Get();
    if (!collection) continue;
    for (const auto& listed : collection->OriginsSet) {
      if (listed.Get() != pack) continue;
      auto record = OriginTransitionInfo::LevelsMode();
      record->CollectionName = collection->AssetName();
      ScenesController::SetTransitionInfo(std::move(record));
      return true;
    }
  }
  return false;
}

}  // namespace

// An empty mode is refused here because OpenScene would take it to mean the mode last chosen.
bool OpenGame(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& mode) {
  return !mode.empty() && OpenScene(engine, contentDir, kGameSceneName, mode);
}

// Tries the mode already set in GameModesController, then the collection last played according to
// the saves, then endless. The saves must be loaded before this is called, or the second step has
// nothing to go by.
BasicGameModeInfo* LastChosenMode(platform::Engine& engine, const std::filesystem::path& contentDir) {
  GameModesController& modes = GameModesController::Instance();
  if (BasicGameModeInfo* chosen = modes.ModeInfo.Get()) return chosen;
  const std::shared_ptr<BaseTitleModeInfo>& last = modes.Progress().LastPlayed;
  std::string path = last ? AutoplayConfigurationPath("collection:" + last->FileName, contentDir) : std::string();
  if (path.empty()) path = AutoplayConfigurationPath("endless", contentDir);
  return engine.Content().Load<BasicGameModeInfo>(path);
}

bool OpenScene(platform::Engine& engine, const std::filesystem::path& contentDir, const std::string& scene,
               const std::string& mode, BasicGameModeInfo* chosen) {
  if (!engine.World().HasScene(scene)) {
    platform::log::Error("There is no scene '{}'", scene);
    return false;
  }
  // What the loading screen and the main menu would have done on the way here.
  RunStartActions(engine);
  GameModesController& modes = GameModesController::Instance();
  if (chosen) {
    modes.ModeInfo = chosen;
  } else if (!mode.empty()) {
    const std::string path = AutoplayConfigurationPath(mode, contentDir);
    BasicGameModeInfo* info = path.empty() ? nullptr : engine.Content().Load<BasicGameModeInfo>(path);
    if (!info) return false;
    modes.ModeInfo = info;
  } else if (scene == kGameSceneName) {
    BasicGameModeInfo* info = LastChosenMode(engine, contentDir);
    if (!info) return false;
    modes.ModeInfo = info;
  }
  if (scene == ScenesController::SCENE_ORIGIN_MENU && mode.starts_with("collection:") && !ArriveAtThePacksOf(engine, *modes.ModeInfo.Get())) {
    platform::log::Error("No collection lists the pack '{}'", mode);
    return false;
  }
  if (scene == ScenesController::SCENE_LOADING) {
    // On its way into a game of the mode, or at the start of the run.
    if (!mode.empty()) ScenesController::SetTargetScene(std::string(ScenesController::SCENE_GAME));
  } else {
    ScenesController::SetTargetScene(scene);
  }
  engine.World().LoadScene(scene);
  return true;
}

// Does nothing in scenes without a game controller. It has to run before the engine shuts down,
// while the controller still exists.
void LeaveGame() {
  if (GameController* controller = GameController::Instance.Get()) controller->ExitGame();
}

int RunGameLoop(const Options& options, bool allowHeadless, const std::function<bool(platform::Engine&)>& open) {
  std::error_code missing;
  if (!std::filesystem::is_directory(options.contentDir, missing)) {
    platform::log::Error("The game's content was not found in '{}' (give its folder with --content-dir)",
                         options.contentDir.string());
    return 1;
  }
  platform::EngineSettings settings;
  settings.contentDir = options.contentDir;
  settings.dataDir = options.dataDir;
  settings.seed = options.seed;
  ApplyNetworkSettings(options, settings);
  const bool windowed = !(allowHeadless && options.headless);
  if (windowed) {
#ifdef MOSARO_HAS_SDL_BACKEND
    settings.backend = platform::MakeSdlBackend(GameWindowOptions(options.contentDir));
    if (!settings.backend) {
      platform::log::Error("Mosaro needs a window to run in{}", allowHeadless ? "; start it with --headless to run without one" : "");
      return 1;
    }
#else
    platform::log::Error("This build has no window{}", allowHeadless ? ": start it with --headless" : "");
    return 1;
#endif
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    platform::Engine engine(std::move(settings));
    DesktopProviders providers(engine);
#ifdef MOSARO_HAS_SDL_BACKEND
    if (windowed) {
      if (auto sound = platform::MakeSdlAudioBackend()) engine.Audio().SetBackend(std::move(sound));
    }
#endif
    SetUpGame(engine);
    if (!ReportContentFaults(engine, std::cerr)) return 1;
    if (windowed) KeepWindowTitle(engine);
    platform::log::Info("Mosaro started (seed {})", engine.Rng().Seed());
    if (!open(engine)) return 1;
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
}

int RunPlay(const Options& options) {
  // Checked before any window opens, so a mistyped mode gives status 2 like other bad options, not
  // the 1 of a failed start.
  if (AutoplayConfigurationPath(options.autoplayMode, options.contentDir).empty()) return UnknownMode(options);
  return RunGameLoop(options, /*allowHeadless=*/false,
                     [&](platform::Engine& engine) { return OpenGame(engine, options.contentDir, options.autoplayMode); });
}

// Frames a daily game's start screen is shown before the picture's game is played.
constexpr int kStartScreenFrames = 20;

int RunScreenshot(const Options& options) {
#ifdef MOSARO_HAS_SDL_BACKEND
  const std::optional<DailyChoice> daily = ParseDailyMode(options.autoplayMode);
  if (!daily && !options.autoplayMode.empty() && AutoplayConfigurationPath(options.autoplayMode, options.contentDir).empty()) {
    return UnknownMode(options);
  }
  const std::string scene = options.screenshotScene.empty() ? std::string(kGameSceneName) : options.screenshotScene;
  RunDataFolder data(options, "screenshot");
  try {
    platform::ManualTimeSource* time = nullptr;
    const auto made = MakeSimulatedEngine(options, data, time, {options.width, options.height}, !options.dataDirGiven);
    platform::Engine& engine = *made;
    DesktopProviders providers(engine);
    SetUpGame(engine);
    if (!ReportContentFaults(engine, std::cerr)) return 1;
    // A picture of a folder of its own shows the menus as a player who accepted the terms sees
    // them (the terms screen itself is --dialog consent).
    if (!options.dataDirGiven && options.screenshotDialog != "consent") engine.Prefs().SetInt(ConsentScreen::kConsentAcceptedKey, 1);
    // A daily challenge is played straight in the game scene, its configuration owned here.
    std::unique_ptr<DailyGameModeInfo> challenge;
    if (daily) {
      std::string error;
      challenge = PrepareDailyGame(engine, *time, *daily, error);
      if (!challenge) {
        platform::log::Error("The daily challenge '{}' cannot be played: {}", options.autoplayMode, error);
        return 1;
      }
      // The picture shows the challenge in its bundle's look, as the loading screen would.
      if (!ApplyDailyLook(engine, *time, *challenge)) platform::log::Warning("The daily challenge's look did not load in time");
    }
    if (!OpenScene(engine, options.contentDir, scene, daily ? std::string() : options.autoplayMode, challenge.get())) return 1;
    auto runFrames = [&](int frames) {
      for (int frame = 0; frame < frames; ++frame) {
        time->Advance(1.0 / 30.0);
        engine.Frame();
      }
    };
    // Half a second for a dialog's show animation.
    const int dialogFrames = options.screenshotDialog.empty() ? 0 : 15;
    int frames = options.screenshotFrames;
    // The loading screen moves on after its second: it is drawn before that.
    if (scene == ScenesController::SCENE_LOADING) frames = std::min(frames, kLoadingSceneFrames - dialogFrames);
    if (challenge && options.screenshotDialog.empty()) {
      // A daily game starts behind its start screen: played as the player would, then the
      // frames asked for run.
      runFrames(kStartScreenFrames);
      if (auto* start = engine.World().FindObjectOfType<UI::DailyGameStartView>()) start->Play();
    }
    runFrames(frames);
    if (!options.screenshotDialog.empty()) {
      const std::string mode = options.autoplayMode.empty() ? "endless" : options.autoplayMode;
      if (!OpenSampleDialog(options.screenshotDialog, mode)) return 1;
      runFrames(dialogFrames);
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
