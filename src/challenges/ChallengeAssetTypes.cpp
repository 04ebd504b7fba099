/*
 * Hands the resource store the month configuration type and the tower funnel builder, so content
 * naming them can be built.
 */
#include "challenges/ChallengeAssetTypes.h"

#include "challenges/MonthChallengesInfo.h"
#include "challenges/variants/TowerModeFunnel.h"

namespace Velonti::Mosaro {

void RegisterChallengeAssetTypes(platform::Resources& content) {
  content.RegisterAssetType<MonthChallengesInfo>();
  RegisterTowerFunnelTemplate(content);
}

}  // namespace Velonti::Mosaro
