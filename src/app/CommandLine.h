#pragma once
// The command line of mosaro.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velonti::Mosaro::App {

enum class Command { Game, LevelsCheck, LevelsBuild };

struct Options {
  Command command = Command::Game;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::optional<uint64_t> seed;
  bool headless = false;
  std::optional<uint64_t> frames;
  // --lang CODE: the language the device reports instead of its locale's.
  std::optional<std::string> language;
  // mosaro levels check FILE / mosaro levels build FILE --id ID [--seed N] [--collection]
  std::filesystem::path levelsFile;
  std::string levelId;
  bool collection = false;
};

struct ParseResult {
  Options options;
  // Set when the program should stop at once with this status (help, version, a bad option).
  std::optional<int> exitCode;
};

// Parses argv. Help and version print to standard output; errors to standard error, with
// status 2. A --lang option is handed on to the device service at once.
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The content folder built next to the executable.
std::filesystem::path DefaultContentDir();

}  // namespace Velonti::Mosaro::App
