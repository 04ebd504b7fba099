#pragma once
// Dialogs opened over a game for a look at them (mosaro screenshot --dialog): the question the
// game asks when a saved game can be continued, and a notification with a button.
#include <string_view>

namespace Velonti::Mosaro::App {

// "question" or "notification"; false (logged) when the dialog cannot be made.
bool OpenSampleDialog(std::string_view kind);

}  // namespace Velonti::Mosaro::App
