/*
 * Turns the program's arguments into a ParseResult that holds the command, its options and, when
 * the program should end at once, an exit code. CLI11 first parses into option fields and local
 * strings. What it cannot judge alone (dates, sizes, folders, options that depend on each other)
 * is checked afterwards, and a failed check prints a line to std::cerr and gives exit code 2. The
 * content folder is looked up before parsing, because it is the default of --content-dir. A given
 * date or language is also set on the current DeviceInfo during the call.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

#include "app/SampleDialogs.h"
#include "challenges/DateTimeHelper.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/DataFolder.h"

#ifndef MOSARO_VERSION
#define MOSARO_VERSION "0.0.0"
#endif
// Where the installed content lies, seen from the installed executable's folder.
#ifndef MOSARO_INSTALLED_CONTENT_DIR
#define MOSARO_INSTALLED_CONTENT_DIR "../share/mosaro"
#endif

namespace Velonti::Mosaro::App {

// /proc/self/exe links to the running executable on Linux, so the content is found whatever the
// working directory is. When the link cannot be read, the relative path "content" is returned,
// which does depend on the working directory.
std::filesystem::path DefaultContentDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  return ContentDirBeside(exe.parent_path());
}

// The folder beside the executable wins over the installed one. For an executable in /usr/bin the
// default installed path is /usr/bin/../share/mosaro, normalised to /usr/share/mosaro. When
// neither is a directory the first path is returned all the same, so the result need not exist.
std::filesystem::path ContentDirBeside(const std::filesystem::path& executableDir) {
  // The build folder: the content folder built next to the executable.
  const std::filesystem::path built = executableDir / "content";
  // With an error_code a folder that is missing or cannot be examined counts as no directory,
  // where the other overload could throw.
  std::error_code ec;
  if (std::filesystem::is_directory(built, ec)) return built;
  // An installed game: the executable in bin/, its content in share/mosaro/.
  const std::filesystem::path installed = (executableDir / MOSARO_INSTALLED_CONTENT_DIR).lexically_normal();
  if (std::filesystem::is_directory(installed, ec)) return installed;
  return built;
}

void ApplyNetworkSettings(const Options& options, platform::EngineSettings& settings) {
  settings.contentHost = options.contentHost;
  // Gives "Mosaro/0.0.0" when the build defines no MOSARO_VERSION.
  settings.http.userAgent = std::string("Mosaro/") + MOSARO_VERSION;
}

namespace {

// "YYYY-MM" (years 2000 to 2099, the years the host's paths can name).
bool ParseYearMonth(const std::string& text, int& year, int& month) {
  // The length is tested first, so that the fixed positions read below exist.
  if (text.size() != 7 || text[4] != '-') return false;
  // Each position but the dash must be a digit, because std::stoi alone would accept a sign:
  // "2024-+5" would pass as month 5.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // Both outputs are written before the range is checked, so they mean something only when the
  // result is true.
  year = std::stoi(text.substr(0, 4));
  month = std::stoi(text.substr(5, 2));
  return year >= 2000 && year <= 2099 && month >= 1 && month <= 12;
}

// "YYYY-MM-DD" naming a real date.
std::optional<platform::DeviceInfo::LocalDay> ParseDay(const std::string& text) {
  int year = 0;
  int month = 0;
  // ParseYearMonth has bounded the year and month before DaysInMonth is asked about them.
  if (text.size() != 10 || text[7] != '-' || !ParseYearMonth(text.substr(0, 7), year, month)) return std::nullopt;
  if (text[8] < '0' || text[8] > '9' || text[9] < '0' || text[9] > '9') return std::nullopt;
  const int day = std::stoi(text.substr(8, 2));
  // 2024-02-29 passes, while 2023-02-29 is refused because that February has 28 days.
  if (day < 1 || day > DateTimeHelper::DaysInMonth(year, month)) return std::nullopt;
  return platform::DeviceInfo::LocalDay{year, month, day};
}

// A whole number from min to max, written in decimal digits only (no sign, no wrap-around past
// the largest value).
CLI::Validator WholeNumber(uint64_t min, uint64_t max) {
  // CLI11 takes the returned text as the error message, and an empty one as acceptance.
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        // std::from_chars stops at the first character that is no digit, so "12x" leaves at short
        // of end and is refused. A number too large for 64 bits comes back as an error.
        if (text.empty() || error != std::errc() || at != end || value < min || value > max) {
          return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got '" + text + "'";
        }
        return {};
      },
      "", "WholeNumber");
}

// Seconds from 0 to max, a finite number.
CLI::Validator Seconds(double max) {
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it, so an older value would make a
        // good number look bad.
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // strtod also reads "nan" and "inf". A NaN would slip past both comparisons, since each is
        // false for it, so isfinite is needed. Text left over, as in "0.5s", leaves end before the
        // end of the string.
        if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(value) || value < 0.0 ||
            value > max) {
          return fmt::format("expected seconds from 0 to {}, got '{}'", max, text);
        }
        return {};
      },
      "", "Seconds");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  // The defaults have to be in place before the options are added, since capture_default_str takes
  // the value held at that moment for the help text.
  o.dataDir = platform::DataFolder::DefaultRoot();
  o.contentDir = DefaultContentDir();

  CLI::App app{"Mosaro: a 3D tile-matching puzzle game", "mosaro"};
  // The global options are accepted after a subcommand too: an option a subcommand does not know
  // falls through to the command above it. Every subcommand inherits this when it is added.
  app.fallthrough();
  // At most one subcommand is accepted. With none, o.command keeps the default from Options.
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("mosaro ") + MOSARO_VERSION);
  std::string dataDir = o.dataDir.string();
  std::string contentDir = o.contentDir.string();
  // Every --seed option below writes to this one variable. As 0 is a valid seed, the value cannot
  // show whether one was given, so the option pointers are kept and asked after parsing.
  uint64_t seed = 0;
  uint64_t frames = 0;
  auto* dataDirOption = app.add_option("--data-dir", dataDir, "Folder for saves and preferences")->capture_default_str();
  app.add_option("--content-dir", contentDir, "Folder of the game's content")->capture_default_str();
  const CLI::Validator anySeed = WholeNumber(0, std::numeric_limits<uint64_t>::max());
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random service (default: from the clock)")->check(anySeed);
  app.add_flag("--headless", o.headless, "Run without a window and without sound");
  auto* framesOption =
      app.add_option("--frames", frames, "Run this many frames, then quit (at most " + std::to_string(kMaxFrames) + ")")
          ->check(WholeNumber(1, kMaxFrames));
  std::string language;
  auto* languageOption =
      app.add_option("--lang", language, "Language code to play in (default: from the locale)")->option_text("CODE");
  // The environment variable is used when the option is not on the command line, and its value
  // goes through the same address check after parsing.
  app.add_option("--content-host", o.contentHost,
                 "Address (http, https or file) of the daily challenges' content host (default: the built-in one)")
      ->envname("MOSARO_CONTENT_HOST")
      ->option_text("URL");
  std::string today;
  auto* todayOption = app.add_option("--today", today, "The local date the game takes as today")->option_text("YYYY-MM-DD");

  // Tools for content authors.
  std::string levelsFile;
  auto* levels = app.add_subcommand("levels", "Check or build level catalogues");
  // Exactly one of check and build must be given, which lets both share levelsFile.
  levels->require_subcommand(1);
  auto* check = levels->add_subcommand("check", "Read a catalogue and try to build every level");
  check->add_option("FILE", levelsFile, "The level catalogue (XML)")->required();
  check->add_flag("--solve", o.solve, "Also deal every level and tell how often it can be cleared without a reshuffle");
  auto* dealsOption = check->add_option("--deals", o.deals, "Deals per level for --solve")
                          ->capture_default_str()
                          ->check(CLI::Range(1, 100000));
  auto* jsonOption = check->add_flag("--json", o.json, "With --solve: one JSON object per level and line");
  check->add_flag("--collection", o.collection, "Build as the collection mode does");
  auto* build = levels->add_subcommand("build", "Build one level and print it as JSON");
  build->add_option("FILE", levelsFile, "The level catalogue (XML)")->required();
  build->add_option("--id", o.levelId, "The id of the level")->required();
  auto* buildSeed = build->add_option("--seed", seed, "Seed of the shuffle")->check(anySeed);
  build->add_flag("--collection", o.collection, "Build as the collection mode does");

  // The autoplay bot.
  auto* autoplay = app.add_subcommand("autoplay", "Let a bot play games of a mode, headless, and report them as JSON lines");
  // The mode is taken as plain text and not checked in this function. Autoplay, play and
  // screenshot all write to the same field.
  autoplay->add_option("--mode", o.autoplayMode, "endless, relaxation, tutorial, collection:<pack name> or daily:YYYY-MM-DD:N (challenge N of that day)")
      ->required()
      ->option_text("MODE");
  autoplay->add_option("--games", o.games, "Games to play")->capture_default_str()->check(CLI::PositiveNumber);
  // A local value, copied to o.levels only when the option is given, so that no limit can be told
  // from a number.
  int levelsToPlay = 0;
  auto* levelsOption =
      autoplay->add_option("--levels", levelsToPlay, "Leave a game after this many cleared puzzles")->check(CLI::PositiveNumber);
  auto* autoplaySeed = autoplay->add_option("--seed", seed, "Seed of the random service")->check(anySeed);
  // The subcommand has its own --data-dir for its own help text, but writes to the same variable
  // as the global one, so the option works before or after the subcommand's name.
  auto* autoplayDataDir = autoplay->add_option("--data-dir", dataDir, "Folder for saves and preferences (default: a new temporary folder)");
  autoplay->add_flag("--accept-offers", o.acceptOffers, "Watch the rewarded videos the game offers instead of declining them");
  autoplay->add_flag("--hints", o.useHints, "Ask for a hint before every pair and play the pair it lights");
  autoplay->add_option("--press-interval", o.pressInterval, "Simulated seconds between two presses (at most 60)")
      ->capture_default_str()
      ->check(Seconds(kMaxPressInterval))
      ->option_text("SECONDS");
  autoplay->add_option("--fps", o.fps, "Simulated frames per second")->capture_default_str()->check(CLI::Range(1, 1000));

  // A game of one mode in a window, and a picture of one.
  auto* play = app.add_subcommand("play", "Open a window straight into a game of a mode");
  play->add_option("--mode", o.autoplayMode, "endless, relaxation, tutorial or collection:<pack name>")
      ->required()
      ->option_text("MODE");
  auto* playSeed = play->add_option("--seed", seed, "Seed of the random service")->check(anySeed);
  auto* playDataDir = play->add_option("--data-dir", dataDir, "Folder for saves and preferences");
  auto* screenshot =
      app.add_subcommand("screenshot", "Render a scene (by default a game of a mode) after some frames and write a PNG");
  screenshot->add_option("--scene", o.screenshotScene, "The scene to draw (default: game_scene)")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kScreenshotScenes), std::end(kScreenshotScenes))))
      ->option_text("NAME");
  screenshot
      ->add_option("--mode", o.autoplayMode,
                   "endless, relaxation, tutorial, collection:<pack name> or daily:YYYY-MM-DD:N (default: the mode last chosen)")
      ->option_text("MODE");
  std::string out;
  screenshot->add_option("--out", out, "The PNG file to write")->required()->option_text("FILE.png");
  // After "screenshot" a --frames means this option, since a subcommand's own options are tried
  // before those above it. The global one, which ends a run, fills o.frames instead.
  screenshot->add_option("--frames", o.screenshotFrames, "Frames to run before the picture is taken")
      ->capture_default_str()
      ->check(CLI::Range(1, 100000));
  std::string size = "1280x720";
  screenshot->add_option("--size", size, "Size of the picture")->capture_default_str()->option_text("WxH");
  auto* screenshotSeed = screenshot->add_option("--seed", seed, "Seed of the random service")->check(anySeed);
  screenshot->add_option("--dialog", o.screenshotDialog, "A dialog to open over the scene")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kSampleDialogs), std::end(kSampleDialogs))))
      ->option_text("KIND");

  // What the local games profile holds.
  auto* achievements =
      app.add_subcommand("achievements", "Print the games profile's achievements and leaderboards as JSON");
  auto* achievementsDataDir = achievements->add_option("--data-dir", dataDir, "Folder of the games profile");

  // The daily challenges' tools.
  auto* challenges = app.add_subcommand("challenges", "Publish or show the daily challenges of a month");
  challenges->require_subcommand(1);
  std::string fromMonth;
  auto* publish = challenges->add_subcommand("publish", "Write the content host's month files for a static web server");
  publish->add_option("--from", fromMonth, "The first month")->required()->option_text("YYYY-MM");
  publish->add_option("--months", o.months, "Months to write")->capture_default_str()->check(CLI::Range(1, 120));
  std::string outDir;
  publish->add_option("--out", outDir, "The folder to write the host's file tree into")->required()->option_text("DIR");
  std::string showMonth;
  auto* show = challenges->add_subcommand("show", "Load a month from the content host and print it as JSON");
  show->add_option("--month", showMonth, "The month")->required()->option_text("YYYY-MM");
  int showDay = 0;
  // The range does not depend on the month, so day 31 is accepted here for a month of 30 days.
  auto* dayOption = show->add_option("--day", showDay, "Only this day of the month")->check(CLI::Range(1, 31))->option_text("D");

  // Help and version requests are thrown as exceptions derived from ParseError, so they have to be
  // caught before it. For them app.exit prints the text and gives the exit code.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints. Its own code is dropped, so that a bad command line ends
    // with 2 like the checks below.
    app.exit(e);
    result.exitCode = 2;
    return result;
  }
  if (dataDir.empty()) {
    std::cerr << "--data-dir: expected a folder, got an empty name\n";
    result.exitCode = 2;
    return result;
  }
  o.dataDir = dataDir;
  o.contentDir = contentDir;
  // An option pointer tests true when the option was given. Otherwise o.seed stays as it was.
  if (*seedOption || *buildSeed || *autoplaySeed || *playSeed || *screenshotSeed) o.seed = seed;
  // o.dataDir is filled in either way, so this flag is what tells a chosen folder from the default
  // one.
  o.dataDirGiven = *dataDirOption || *autoplayDataDir || *playDataDir || *achievementsDataDir;
  if (*autoplay) o.command = Command::Autoplay;
  if (*play) o.command = Command::Play;
  if (*achievements) o.command = Command::Achievements;
  if (*screenshot) {
    o.command = Command::Screenshot;
    o.screenshotFile = out;
    // The picture goes into a folder that exists: a mistyped path is not made on the way.
    const std::filesystem::path folder = o.screenshotFile.parent_path();
    std::error_code ec;
    // "shot.png" has no parent path and means the working directory, so it is accepted.
    // "pictures/" has no file name and is refused.
    if (o.screenshotFile.filename().empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
      std::cerr << "--out: the folder of '" << out << "' does not exist\n";
      result.exitCode = 2;
      return result;
    }
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream sizeText(size);
    // "1280x720" reads as 1280, 'x' and 720 and ends exactly at the end of the text. In
    // "1280x720p" the p is left over, so eof is not reached and the size is refused. The bounds 16
    // and 8192 are themselves allowed.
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
  // The options are tested for being given and not by value, because o.deals holds a default even
  // without --deals.
  if ((*dealsOption || *jsonOption) && !o.solve) {
    std::cerr << "levels check: --deals and --json go with --solve\n";
    result.exitCode = 2;
    return result;
  }
  if (*build) o.command = Command::LevelsBuild;
  o.levelsFile = levelsFile;
  if (*framesOption) o.frames = frames;
  // An empty address stands for the built-in host and skips the check.
  if (!o.contentHost.empty() && !platform::HttpClient::IsSupportedUrl(o.contentHost)) {
    std::cerr << "--content-host: expected an http, https or file address, got '" << o.contentHost << "'\n";
    result.exitCode = 2;
    return result;
  }
  if (*todayOption) {
    const auto day = ParseDay(today);
    if (!day) {
      std::cerr << "--today: expected a date YYYY-MM-DD, got '" << today << "'\n";
      result.exitCode = 2;
      return result;
    }
    o.today = today;
    // Set here at once, not when the caller reads the result, so code that asks the device for
    // today gets this date from now on.
    platform::DeviceInfo::Current().SetTodayOverride(day);
  }
  if (*publish || *show) {
    // Only the subcommand that was given has filled its month, so the other string is empty and
    // must not be parsed.
    const std::string& text = *publish ? fromMonth : showMonth;
    if (!ParseYearMonth(text, o.challengesYear, o.challengesMonth)) {
      std::cerr << (*publish ? "--from" : "--month") << ": expected a month YYYY-MM between 2000-01 and 2099-12, got '" << text
                << "'\n";
      result.exitCode = 2;
      return result;
    }
    o.command = *publish ? Command::ChallengesPublish : Command::ChallengesShow;
    o.outDir = outDir;
    // Left unset without --day, which makes RunChallengesShow print all the days of the month.
    if (*dayOption) o.day = showDay;
  }
  // The code is passed on as typed, with no check against a list of languages here.
  if (*languageOption) {
    o.language = language;
    platform::DeviceInfo::Current().SetLanguageOverride(language);
  }
  // On this path no exit code has been assigned, which is how the caller can tell that the command
  // should run.
  return result;
}

}  // namespace Velonti::Mosaro::App
