#pragma once
// A daily challenge's own look from its content bundle: the bundle's tile style set (for a colour
// challenge only a set whose main style is a coloured one) replaces the configuration's, its gaps
// filled from the configuration's default set, and the bundle's backdrop replaces the default
// one. Whatever fails, the configuration keeps its resource paths and the challenge plays with
// its default look; a bundle whose assets do not load is dropped from the cache.
#include <string>

#include "board/TileStyleSet.h"
#include "platform/content/AssetBundle.h"
#include "platform/scene/Routine.h"

namespace platform {
class Engine;
}

namespace Velonti::Mosaro {

class DailyGameModeInfo;

struct BundleLook {
  TileStyleSet* styleSet = nullptr;
  const platform::ObjectTemplate* backdrop = nullptr;
};

// The look among a bundle's loaded assets: the last style set that fits (any set, or for a
// colour challenge only one with a coloured main style) and the last backdrop template.
BundleLook ChooseBundleLook(const platform::AssetBundleContents& contents, bool coloredMode);
// Copies the special tiles, the effect and the sounds of `defaults` into `taken` where `taken`
// has none.
void FillStyleSetGaps(TileStyleSet& taken, const TileStyleSet* defaults);

// Fetches the bundle `bundleName` from the content host's bundle folder and applies its look to
// `info` (a colour challenge, `coloredMode`, takes only a coloured tile style set). `info` must
// outlive the routine. Run by the loading routine of DailyGameModeTransitionInfo, which waits
// for it.
platform::Routine ApplyChallengeBundle(platform::Engine& engine, DailyGameModeInfo& info, std::string bundleName,
                                       bool coloredMode);

}  // namespace Velonti::Mosaro
