#pragma once
// The heads-up display's component types for JSON layouts: ScoreComponent, TimerComponent,
// TimeBonusLabel, StarsMeterComponent, StarsHolderComponent, SpeedBonusMeterComponent,
// SpeedBonusLable, TimesUpLabel, CongratulationsLabel ("ParticlesTemplate": a template path),
// ProgressComponent and LevelPassedProgress. The widgets find their parts by child name.

namespace Velonti::Mosaro::UI {

void RegisterHudComponents();

}  // namespace Velonti::Mosaro::UI
