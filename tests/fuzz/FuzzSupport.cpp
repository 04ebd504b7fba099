#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/storage/TemporaryFolder.h"

namespace fuzzsupport {
namespace {

struct QuietRun {
  std::filesystem::path root = TemporaryFolder("mosaro-fuzz");
  std::unique_ptr<platform::Engine> engine;

  QuietRun() {
    QuietLog();
    std::filesystem::create_directories(root / "content");
    platform::EngineSettings settings;
    settings.contentDir = root / "content";
    settings.dataDir = root / "data";
    settings.seed = 1;
    settings.inMemoryPreferences = true;
    settings.timeSource = std::make_unique<platform::ManualTimeSource>();
    engine = std::make_unique<platform::Engine>(std::move(settings));
  }
};

}  // namespace

std::filesystem::path TemporaryFolder(std::string_view prefix) {
  // Kept apart from every other static: the folders are removed at exit, after the rest.
  static auto* folders = new std::vector<std::filesystem::path>();
  if (folders->empty()) {
    std::atexit([] {
      std::error_code ec;
      for (const auto& folder : *folders) std::filesystem::remove_all(folder, ec);
    });
  }
  folders->push_back(platform::MakeTemporaryFolder(prefix));
  return folders->back();
}

platform::Engine& QuietEngine() {
  // Never taken down: the run ends with the process, and the engine's statics (the pools) may
  // be gone before a static of ours would be destroyed.
  static QuietRun* run = new QuietRun();
  return *run->engine;
}

void QuietLog() { platform::log::Logger().set_level(spdlog::level::off); }

void Settle(platform::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame();
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzzsupport
