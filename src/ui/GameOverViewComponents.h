#pragma once
// The game-over views as layout component types:
//   {"type": "StatisticGameOverView", "StatTemplate": "UI/GameOver/StatRow", "InFront": true}
//   {"type": "DashGameOverView", ...}, {"type": "OriginGameOverView", ...} (the same properties)
// StatTemplate is the content path of the statistics row template.
namespace Velonti::Mosaro::UI {

void RegisterGameOverViewComponents();

}  // namespace Velonti::Mosaro::UI
