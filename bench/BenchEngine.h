#pragma once
// The engine every benchmark runs on: headless, on the manual clock, seeded, with in-memory
// preferences and quiet logs.
#include <filesystem>
#include <memory>

#include "platform/scene/Engine.h"

namespace bench {

inline std::unique_ptr<platform::Engine> MakeEngine(platform::ManualTimeSource** source = nullptr) {
  auto time = std::make_unique<platform::ManualTimeSource>();
  if (source) *source = time.get();
  platform::EngineSettings settings;
  settings.contentDir = std::filesystem::temp_directory_path();
  settings.dataDir = std::filesystem::temp_directory_path() / "mosaro-bench";
  settings.inMemoryPreferences = true;
  settings.seed = 1;
  settings.timeSource = std::move(time);
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  return std::make_unique<platform::Engine>(std::move(settings));
}

}  // namespace bench
