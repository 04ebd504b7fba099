/*
 * Gives a tool run its data folder and an engine on a hand-driven clock; the folder object should
 * outlive the engine, whose data lives in it.
 */
#include "app/ToolRun.h"

#include "platform/storage/TemporaryFolder.h"

namespace Velonti::Mosaro::App {

RunDataFolder::RunDataFolder(const Options& options, const std::string& tool) {
  if (options.dataDirGiven) {
    // owned_ stays false here, so the destructor leaves a folder named by the user alone.
    path_ = options.dataDir;
    return;
  }
  path_ = platform::MakeTemporaryFolder("mosaro-" + tool);
  owned_ = true;
}

RunDataFolder::~RunDataFolder() {
  if (!owned_) return;
  std::error_code ec;
  // The error code overload reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<platform::Engine> MakeSimulatedEngine(const Options& options, const RunDataFolder& data,
                                                      platform::ManualTimeSource*& time, glm::ivec2 screen,
                                                      bool inMemoryPreferences) {
  auto clock = std::make_unique<platform::ManualTimeSource>();
  // Taken before the clock moves into the settings; the caller's pointer does not own it.
  time = clock.get();
  platform::EngineSettings settings;
  settings.contentDir = options.contentDir;
  settings.dataDir = data.Path();
  settings.seed = options.seed;
  settings.inMemoryPreferences = inMemoryPreferences;
  settings.timeSource = std::move(clock);
  ApplyNetworkSettings(options, settings);
  auto engine = std::make_unique<platform::Engine>(std::move(settings));
  engine->Input().SetScreenSize(screen);
  return engine;
}

}  // namespace Velonti::Mosaro::App
