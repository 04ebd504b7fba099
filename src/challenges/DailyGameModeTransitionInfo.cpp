/*
 * Carries a daily challenge's bundle name and colour flag from its configuration, copied by For(),
 * to LoadingRoutine, which applies the bundle's look to the chosen configuration.
 */
#include "challenges/DailyGameModeTransitionInfo.h"

#include "challenges/ChallengeBundleLook.h"
#include "challenges/DailyGameModeInfo.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

platform::Routine DailyGameModeTransitionInfo::LoadingRoutine(platform::Engine& engine) {
  if (AssetBundleName.empty()) co_return;
  // Looked up when the routine runs, not when For() made the record, so the look goes to the
  // configuration chosen at that moment. The cast gives null when none is chosen or it belongs to
  // another mode.
  auto* info = dynamic_cast<DailyGameModeInfo*>(GameModesController::Instance().ModeInfo.Get());
  if (!info) {
    platform::log::Warning("The daily challenge's bundle '{}' has no daily configuration to apply to", AssetBundleName);
    co_return;
  }
  // The configuration lives as long as it is the chosen one (GameModesController keeps it).
  co_await ApplyChallengeBundle(engine, *info, AssetBundleName, isColoredMode);
}

std::shared_ptr<DailyGameModeTransitionInfo> DailyGameModeTransitionInfo::For(const DailyGameModeInfo& info) {
  auto record = std::make_shared<DailyGameModeTransitionInfo>();
  record->AssetBundleName = info.ChallengeData.AssetBundle;
  record->isColoredMode = info.Type() == DailyChallengeType::ColorTint;
  return record;
}

}  // namespace Velonti::Mosaro
