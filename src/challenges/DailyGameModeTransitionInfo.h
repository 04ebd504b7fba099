#pragma once
// The record that takes a daily challenge into the game scene. Before the game scene loads, its
// loading routine gives the challenge its own look when the challenge names a content bundle:
// the bundle's tile style set (for a colour challenge only a coloured one) and backdrop go into
// the chosen configuration (GameModesController::ModeInfo).
//
//   auto record = std::make_shared<DailyGameModeTransitionInfo>();
//   record->AssetBundleName = challenge.Data.AssetBundle;
//   record->isColoredMode = dynamic_cast<ColorTintGameModeInfo*>(info) != nullptr;
//   StartRoutine(ScenesController::LoadGameScene(record));
#include <string>

#include "modes/ScenesTransitionInfo.h"

namespace Velonti::Mosaro {

class DailyGameModeInfo;

class DailyGameModeTransitionInfo : public ScenesTransitionInfo {
 public:
  // The challenge's content bundle; empty: the challenge plays with its default look.
  std::string AssetBundleName;
  // A colour challenge: only a coloured tile style set of the bundle will do.
  bool isColoredMode = false;

  // Finishes at once without a bundle name or without a daily configuration chosen; otherwise
  // waits for the bundle's look to be applied (ApplyChallengeBundle).
  platform::Routine LoadingRoutine(platform::Engine& engine) override;

  // A record for a challenge's configuration: its bundle name and whether it is a colour one.
  static std::shared_ptr<DailyGameModeTransitionInfo> For(const DailyGameModeInfo& info);
};

}  // namespace Velonti::Mosaro
