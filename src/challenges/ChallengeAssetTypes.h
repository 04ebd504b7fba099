#pragma once
// The daily challenges' configuration assets that content may name.
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

// MonthChallengesInfo.
void RegisterChallengeAssetTypes(platform::Resources& content);

}  // namespace Velonti::Mosaro
