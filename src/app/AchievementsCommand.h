#pragma once
// mosaro achievements [--data-dir DIR]
// Prints what the local games profile of the data folder holds, as one JSON document: every
// configured achievement (its desktop identifier, progress in percent, steps, whether it is
// unlocked and when, in UTC) and every leaderboard (the best score and the ten best, each with
// its time):
//   {"achievements": [{"id": "Consistency", "progress": 100.0, "steps": 0, "unlocked": true,
//                      "unlocked_at": "2027-01-02T05:06:57Z"}, ...],
//    "leaderboards": [{"id": "DashModeHighScore", "best": 5120,
//                      "top": [{"score": 5120, "at": "2027-01-02T05:06:57Z"}, ...]}, ...]}
// Exit status 0; 1 when the profile cannot be read.
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"

namespace Velonti::Mosaro::App {

int RunAchievements(const Options& options, std::ostream& out);

// Seconds since 1970 as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimeText(int64_t seconds);

}  // namespace Velonti::Mosaro::App
