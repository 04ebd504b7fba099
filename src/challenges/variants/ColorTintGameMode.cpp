#include "challenges/variants/ColorTintGameMode.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> ColorTintGameModeInfo::CreateGameMode() { return BasicGameMode::Create<ColorTintGameMode>(*this); }

ColorTintGameMode::ColorTintGameMode(ColorTintGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

}  // namespace Velonti::Mosaro
