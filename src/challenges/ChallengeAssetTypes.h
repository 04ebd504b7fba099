#pragma once
// The daily challenges' configuration assets and templates that content may name.
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

// MonthChallengesInfo, and the "TowerFunnel" builder of the tower's funnel templates.
void RegisterChallengeAssetTypes(platform::Resources& content);

}  // namespace Velonti::Mosaro
