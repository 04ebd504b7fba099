#pragma once
// The layout types of the daily screens: the main menu's panel (DailyChallengeHolder,
// DailyChallengeDialog, DailyDateInfo, MonthChallengesMeter) and the game scene's views
// (DailyGameStartView, DailyGameOverView, DailyMeterComponent).
namespace Velonti::Mosaro::UI {

void RegisterDailyPanelComponents();

}  // namespace Velonti::Mosaro::UI
