#pragma once
// The content the game cannot run without, checked when a run starts: the screens' templates
// (and the templates they include), the dialogs the screens open, the modes' configurations and
// their tile style sets with every style and sound set those name. A file that is missing, is
// no JSON, or cannot be read as what it must be is a fault; content the game can do without
// (packs, daily challenges, pictures, sounds) is not checked here and falls back where it is
// used.
//
//   if (!ReportContentFaults(engine, std::cerr)) return 1;
#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

struct ContentFault {
  std::string file;   // the content path, as the game names it ("Styles/MainStyle")
  std::string fault;  // what is wrong with it
};

// Loads every file the game needs (through the engine's content service, so the loaded assets
// stay for the run) and gives the faults found, in the order checked.
std::vector<ContentFault> CheckRequiredContent(platform::Engine& engine);

// Prints "mosaro: the content file 'X' cannot be used: FAULT" for each fault to `out`; false
// when there was any.
bool ReportContentFaults(platform::Engine& engine, std::ostream& out);

}  // namespace Velonti::Mosaro::App
