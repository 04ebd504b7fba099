#include "challenges/ChallengeAssetTypes.h"

#include "challenges/MonthChallengesInfo.h"

namespace Velonti::Mosaro {

void RegisterChallengeAssetTypes(platform::Resources& content) { content.RegisterAssetType<MonthChallengesInfo>(); }

}  // namespace Velonti::Mosaro
