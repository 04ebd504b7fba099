#pragma once
// What the tool commands (the bot, a screenshot) run on: a data folder of their own and an
// engine on a simulated clock.
#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

// The data folder named on the command line, or a new temporary folder of the run's own,
// removed at the end, so that tools never touch the player's saves unless told to.
class RunDataFolder {
 public:
  RunDataFolder(const Options& options, const std::string& tool);
  ~RunDataFolder();
  RunDataFolder(const RunDataFolder&) = delete;
  RunDataFolder& operator=(const RunDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool owned_ = false;
};

// A headless engine on the options' content and seed, the data folder and a manual clock (set
// in `time`), with a screen of the given size.
std::unique_ptr<platform::Engine> MakeSimulatedEngine(const Options& options, const RunDataFolder& data,
                                                      platform::ManualTimeSource*& time, glm::ivec2 screen,
                                                      bool inMemoryPreferences = false);

}  // namespace Velonti::Mosaro::App
