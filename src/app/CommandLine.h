#pragma once
// The command line of mosaro.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

enum class Command { Game, LevelsCheck, LevelsBuild, Autoplay, Play, Screenshot, Achievements, ChallengesPublish, ChallengesShow };

struct Options {
  Command command = Command::Game;
  std::filesystem::path dataDir;
  bool dataDirGiven = false;  // --data-dir was on the command line
  std::filesystem::path contentDir;
  std::optional<uint64_t> seed;
  bool headless = false;
  std::optional<uint64_t> frames;
  // --lang CODE: the language the device reports instead of its locale's.
  std::optional<std::string> language;
  // --content-host URL (or MOSARO_CONTENT_HOST): where the daily challenges come from; empty
  // for the built-in host.
  std::string contentHost;
  // --today YYYY-MM-DD: the local date the game takes as today (handed to the device service).
  std::optional<std::string> today;
  // mosaro levels check FILE / mosaro levels build FILE --id ID [--seed N] [--collection]
  std::filesystem::path levelsFile;
  std::string levelId;
  bool collection = false;
  // mosaro levels check FILE --solve [--deals N] [--json]: how often random deals of every
  // level can be cleared without a reshuffle.
  bool solve = false;
  int deals = 20;
  bool json = false;
  // mosaro autoplay --mode MODE [--games G] [--levels N] [--seed S] [--data-dir DIR]
  //                 [--press-interval SECONDS] [--fps F] [--accept-offers]
  std::string autoplayMode;
  int games = 1;
  std::optional<int> levels;
  float pressInterval = 0.5f;
  int fps = 30;
  bool acceptOffers = false;
  bool useHints = false;  // --hints
  // mosaro play --mode MODE; mosaro screenshot [--scene NAME] [--mode MODE] --out FILE.png
  //   [--frames N] [--size WxH] [--seed S] [--dialog KIND]. The mode is autoplayMode (empty: the
  //   mode last chosen); the scene one of kScreenshotScenes (empty: the game scene); frames
  //   counts the screenshot's frames; a dialog (question, notification, pause, settings,
  //   gameover) is opened over the scene before the picture.
  std::string screenshotScene;
  std::filesystem::path screenshotFile;
  std::string screenshotDialog;
  int screenshotFrames = 150;
  int width = 1280;
  int height = 720;
  // mosaro challenges publish --from YYYY-MM [--months N] --out DIR
  // mosaro challenges show --month YYYY-MM [--day D]
  int challengesYear = 0;
  int challengesMonth = 0;
  int months = 12;
  std::filesystem::path outDir;
  std::optional<int> day;
};

// The most frames --frames runs (about 46 hours at 60 frames a second), and the longest pause of
// the autoplay bot between two presses.
inline constexpr uint64_t kMaxFrames = 10'000'000;
inline constexpr double kMaxPressInterval = 60.0;

// The scenes mosaro screenshot can open, by their names.
inline constexpr const char* kScreenshotScenes[] = {"loading_scene", "new_ui_scene", "game_scene", "origin_menu",
                                                     "scrolled_tutorial_menu"};

struct ParseResult {
  Options options;
  // Set when the program should stop at once with this status (help, version, a bad option).
  std::optional<int> exitCode;
};

// Parses argv. Help and version print to standard output; errors to standard error, with
// status 2. A --lang option is handed on to the device service at once.
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The network settings every command shares: the content host and a User-Agent with the version.
void ApplyNetworkSettings(const Options& options, platform::EngineSettings& settings);

// The game's content: the content folder built next to the executable, else the installed one
// (share/mosaro beside the bin folder the executable is installed in).
std::filesystem::path DefaultContentDir();
// The same for an executable in `executableDir`; the built folder's path when neither exists.
std::filesystem::path ContentDirBeside(const std::filesystem::path& executableDir);

}  // namespace Velonti::Mosaro::App
