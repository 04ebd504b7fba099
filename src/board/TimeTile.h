#pragma once
// A special tile carrying time; a matched pair adds its remaining time to the game clock. The
// countdown on the mode's clock and the time labels come with the special-tile rules.
#include "board/SpecialTile.h"

namespace Velonti::Mosaro {

class TimeTile : public SpecialTile {
 public:
  static constexpr const char* kTypeName = "TimeTile";

  TileType Type() const override { return TileType::SpecialTime; }
  int32_t SpecialValue() const override { return 101; }

  void SetTime(float seconds) { remainingTime = seconds; }
  float GetTimeBonus() const { return remainingTime; }

  // A time tile still without time takes the BonusTime of its style.
  void Init() override;
  void OnAnimationDestroyDone() override;

 protected:
  float remainingTime = 0.0f;
};

}  // namespace Velonti::Mosaro
