#pragma once
// mosaro challenges publish|show: the daily challenges' month files for a static web server,
// and a month as the game loads it, printed as JSON.
#include <ostream>

#include "app/CommandLine.h"

namespace Velonti::Mosaro::App {

// Writes the host's file tree for options.months months from the given one into options.outDir
// (one line per file written to `out`). Exits 1 when the generator or a file cannot be made.
int RunChallengesPublish(const Options& options, std::ostream& out, std::ostream& err);
// Loads the month through the game's month data (content host, caches and all; a new temporary
// data folder unless one is given) and prints one JSON object. Exits 1 when the month cannot be
// loaded.
int RunChallengesShow(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace Velonti::Mosaro::App
