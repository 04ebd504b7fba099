#pragma once
// The colour variant: the ordinary rules on a style set whose tiles are told apart by colour.
// The month data gives its configuration the coloured style set.
#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class ColorTintGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "ColorTintGameModeInfo";
  DailyChallengeType Type() const override { return DailyChallengeType::ColorTint; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode() override;
};

class ColorTintGameMode : public DailyGameMode {
 public:
  explicit ColorTintGameMode(ColorTintGameModeInfo& info);
  platform::Handle<ColorTintGameModeInfo> gameInfo;
};

}  // namespace Velonti::Mosaro
