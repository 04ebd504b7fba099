#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/device/DeviceInfo.h"
#include "platform/storage/DataFolder.h"

#ifndef MOSARO_VERSION
#define MOSARO_VERSION "0.0.0"
#endif

namespace Velonti::Mosaro::App {

std::filesystem::path DefaultContentDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  return exe.parent_path() / "content";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  o.dataDir = platform::DataFolder::DefaultRoot();
  o.contentDir = DefaultContentDir();

  CLI::App app{"Mosaro: a 3D tile-matching puzzle game", "mosaro"};
  app.set_version_flag("--version", std::string("mosaro ") + MOSARO_VERSION);
  std::string dataDir = o.dataDir.string();
  std::string contentDir = o.contentDir.string();
  uint64_t seed = 0;
  uint64_t frames = 0;
  app.add_option("--data-dir", dataDir, "Folder for saves and preferences")->capture_default_str();
  app.add_option("--content-dir", contentDir, "Folder of the game's content")->capture_default_str();
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random service (default: from the clock)");
  app.add_flag("--headless", o.headless, "Run without a window and without sound");
  auto* framesOption = app.add_option("--frames", frames, "Run this many frames, then quit");
  std::string language;
  auto* languageOption =
      app.add_option("--lang", language, "Language code to play in (default: from the locale)")->option_text("CODE");

  // Tools for content authors.
  std::string levelsFile;
  auto* levels = app.add_subcommand("levels", "Check or build level catalogues");
  levels->require_subcommand(1);
  auto* check = levels->add_subcommand("check", "Read a catalogue and try to build every level");
  check->add_option("FILE", levelsFile, "The level catalogue (XML)")->required();
  auto* build = levels->add_subcommand("build", "Build one level and print it as JSON");
  build->add_option("FILE", levelsFile, "The level catalogue (XML)")->required();
  build->add_option("--id", o.levelId, "The id of the level")->required();
  auto* buildSeed = build->add_option("--seed", seed, "Seed of the shuffle");
  build->add_flag("--collection", o.collection, "Build as the collection mode does");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    result.exitCode = 2;
    return result;
  }
  o.dataDir = dataDir;
  o.contentDir = contentDir;
  if (*seedOption || *buildSeed) o.seed = seed;
  if (*check) o.command = Command::LevelsCheck;
  if (*build) o.command = Command::LevelsBuild;
  o.levelsFile = levelsFile;
  if (*framesOption) o.frames = frames;
  if (*languageOption) {
    o.language = language;
    platform::DeviceInfo::Current().SetLanguageOverride(language);
  }
  return result;
}

}  // namespace Velonti::Mosaro::App
