#pragma once
// A daily challenge's own look from its content bundle: the bundle's tile style set and backdrop
// replace the configuration's defaults before the game scene loads. Run by the loading routine
// of DailyGameModeTransitionInfo, which waits for it; whatever fails, the configuration keeps its
// resource paths and the challenge plays with its default look.
#include <string>

#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class DailyGameModeInfo;

// Fetches the bundle `bundleName` and applies its look to `info` (a colour challenge,
// `coloredMode`, takes only a coloured tile style set). `info` must outlive the routine.
platform::Routine ApplyChallengeBundle(DailyGameModeInfo& info, std::string bundleName, bool coloredMode);

}  // namespace Velonti::Mosaro
