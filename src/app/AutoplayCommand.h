#pragma once
// mosaro autoplay --mode MODE [--games G] [--levels N] [--seed S] [--data-dir DIR]
//                 [--press-interval SECONDS] [--fps F]
// The bot plays G games of a mode headless on a simulated clock, starting in the loading scene
// and going to each game through the menus as a player does (the tutorial first while it was
// never passed, not counted among the games), and prints one JSON object per game and a summary
// (scenes: how many scenes were shown, loading screens included):
//   {"event":"game_over","mode":"endless","success":false,"score":5120,"levels_passed":7,"frames":9120,"seed":1}
//   {"event":"summary","games":1,"levels":7,"presses":260,"reshuffles":0,"scenes":8}
// ("event":"left" when the bot left a game after N cleared puzzles). Exit status 0, or 1 when
// anything went wrong (an exception, an error in the log, a stuck board), 2 for a bad MODE.
#include <iosfwd>
#include <string>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"

namespace Velonti::Mosaro::App {

// What the run saw, for tests that look further than the printed lines.
struct AutoplayOutcome {
  int exitCode = 0;
  AutoplayTotals totals;
};

// Runs the command, printing to out; the engine is made and shut down inside.
AutoplayOutcome RunAutoplay(const Options& options, std::ostream& out);

// The resource path of the configuration a MODE names ("endless" -> "Modes/Endless",
// "collection:Basics_1" -> the puzzle set of that asset name under "Collections"), or empty.
std::string AutoplayConfigurationPath(const std::string& mode, const std::filesystem::path& contentDir);

}  // namespace Velonti::Mosaro::App
