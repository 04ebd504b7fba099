#pragma once
// mosaro levels check FILE / mosaro levels build FILE --id ID [--seed N] [--collection]:
// tools for content authors.
#include "app/CommandLine.h"

namespace Velonti::Mosaro::App {

// Runs the command; returns the exit status.
int RunLevelsCommand(const Options& options);

}  // namespace Velonti::Mosaro::App
