#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/SampleDialogs.h"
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
  auto* dataDirOption = app.add_option("--data-dir", dataDir, "Folder for saves and preferences")->capture_default_str();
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

  // The autoplay bot.
  auto* autoplay = app.add_subcommand("autoplay", "Let a bot play games of a mode, headless, and report them as JSON lines");
  autoplay->add_option("--mode", o.autoplayMode, "endless, relaxation, tutorial or collection:<pack name>")
      ->required()
      ->option_text("MODE");
  autoplay->add_option("--games", o.games, "Games to play")->capture_default_str()->check(CLI::PositiveNumber);
  int levelsToPlay = 0;
  auto* levelsOption =
      autoplay->add_option("--levels", levelsToPlay, "Leave a game after this many cleared puzzles")->check(CLI::PositiveNumber);
  auto* autoplaySeed = autoplay->add_option("--seed", seed, "Seed of the random service");
  auto* autoplayDataDir = autoplay->add_option("--data-dir", dataDir, "Folder for saves and preferences (default: a new temporary folder)");
  autoplay->add_flag("--accept-offers", o.acceptOffers, "Watch the rewarded videos the game offers instead of declining them");
  autoplay->add_option("--press-interval", o.pressInterval, "Simulated seconds between two presses")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber)
      ->option_text("SECONDS");
  autoplay->add_option("--fps", o.fps, "Simulated frames per second")->capture_default_str()->check(CLI::Range(1, 1000));

  // A game of one mode in a window, and a picture of one.
  auto* play = app.add_subcommand("play", "Open a window straight into a game of a mode");
  play->add_option("--mode", o.autoplayMode, "endless, relaxation, tutorial or collection:<pack name>")
      ->required()
      ->option_text("MODE");
  auto* playSeed = play->add_option("--seed", seed, "Seed of the random service");
  auto* playDataDir = play->add_option("--data-dir", dataDir, "Folder for saves and preferences");
  auto* screenshot =
      app.add_subcommand("screenshot", "Render a scene (by default a game of a mode) after some frames and write a PNG");
  screenshot->add_option("--scene", o.screenshotScene, "The scene to draw (default: game_scene)")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kScreenshotScenes), std::end(kScreenshotScenes))))
      ->option_text("NAME");
  screenshot
      ->add_option("--mode", o.autoplayMode,
                   "endless, relaxation, tutorial or collection:<pack name> (default: the mode last chosen)")
      ->option_text("MODE");
  std::string out;
  screenshot->add_option("--out", out, "The PNG file to write")->required()->option_text("FILE.png");
  screenshot->add_option("--frames", o.screenshotFrames, "Frames to run before the picture is taken")
      ->capture_default_str()
      ->check(CLI::Range(1, 100000));
  std::string size = "1280x720";
  screenshot->add_option("--size", size, "Size of the picture")->capture_default_str()->option_text("WxH");
  auto* screenshotSeed = screenshot->add_option("--seed", seed, "Seed of the random service");
  screenshot->add_option("--dialog", o.screenshotDialog, "A dialog to open over the scene")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kSampleDialogs), std::end(kSampleDialogs))))
      ->option_text("KIND");

  // What the local games profile holds.
  auto* achievements =
      app.add_subcommand("achievements", "Print the games profile's achievements and leaderboards as JSON");
  auto* achievementsDataDir = achievements->add_option("--data-dir", dataDir, "Folder of the games profile");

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
  if (*seedOption || *buildSeed || *autoplaySeed || *playSeed || *screenshotSeed) o.seed = seed;
  o.dataDirGiven = *dataDirOption || *autoplayDataDir || *playDataDir || *achievementsDataDir;
  if (*autoplay) o.command = Command::Autoplay;
  if (*play) o.command = Command::Play;
  if (*achievements) o.command = Command::Achievements;
  if (*screenshot) {
    o.command = Command::Screenshot;
    o.screenshotFile = out;
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream sizeText(size);
    if (!(sizeText >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192 || !sizeText.eof()) {
      std::cerr << "--size: expected WxH between 16x16 and 8192x8192, got '" << size << "'\n";
      result.exitCode = 2;
      return result;
    }
    o.width = w;
    o.height = h;
  }
  if (*levelsOption) o.levels = levelsToPlay;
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
