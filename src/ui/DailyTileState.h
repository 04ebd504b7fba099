#pragma once
// The main menu's daily tile tells what today really holds: how many of today's challenges are
// still open, or that all are done. Until the month is there it keeps its description.
#include "challenges/MonthChallengesInfo.h"
#include "ui/ModeSelector.h"

namespace Velonti::Mosaro::UI {

// Writes the state of `now`'s day into the tile's "Background/Description" text; false (the
// text left as it is) when the month has no record of that day.
bool WriteDailyTileState(ModeSelector& tile, MonthChallengesInfo& month, TimePoint now);

}  // namespace Velonti::Mosaro::UI
