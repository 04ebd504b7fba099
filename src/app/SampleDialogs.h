#pragma once
// Dialogs opened over a game for a look at them (mosaro screenshot --dialog): the question the
// game asks when a saved game can be continued, a notification with a button, the pause and the
// settings dialogs, and the game-over view of the mode with a sample result.
#include <string_view>

namespace Velonti::Mosaro::App {

// The kinds of sample dialog.
inline constexpr const char* kSampleDialogs[] = {"question", "notification", "pause", "settings", "gameover", "rewarded",
                                                   "interstitial", "menusettings", "achievements", "leaderboards", "consent",
                                                   "dailypanel", "dailystart", "dailygameover", "pushquestion"};

// A kind of kSampleDialogs over a game of the mode ("endless", "collection:<pack>", ...); false
// (logged) when the dialog cannot be made.
bool OpenSampleDialog(std::string_view kind, std::string_view mode);

}  // namespace Velonti::Mosaro::App
