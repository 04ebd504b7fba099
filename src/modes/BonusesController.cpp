/*
 * Lays the weights end to end from 0 and picks the entry whose slice holds the draw. The outcome
 * then moves the gem weight for the next draw, so results depend on the draws before.
 */
#include "modes/BonusesController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/base/Random.h"

namespace Velonti::Mosaro {

BonusesController::BonusesController()
    : bonusPosibilities_{{TileType::SpecialTime, 1.0f / 3.0f},
                         {TileType::SpecialGem, 1.0f / 3.0f},
                         {TileType::SpecialWild, 1.0f / 3.0f}} {}

TileType BonusesController::RequestForSpecialTile(platform::RandomGenerator& bonuses) {
  return RequestForSpecialTile(bonuses.Range(0.0f, 1.0f));
}

TileType BonusesController::RequestForSpecialTile(float r) {
  TileType result = TileType::Simple;
  // The weights sum to 1 only within rounding: a draw of 1 (or more) is always beyond them.
  if (r < 1.0f) {
    // Slices are half open: at 1/3 each, a draw of 0.5 passes time and lands in gem, between 1/3
    // and 2/3.
    float sum = 0.0f;
    for (const BonusPosibility& entry : bonusPosibilities_) {
      if (sum <= r && r < sum + entry.posibility) {
        result = entry.type;
        break;
      }
      sum += entry.posibility;
    }
  }
  if (result == TileType::SpecialGem) {
    UpdatePosibilities(TileType::SpecialGem, 0.0f);
  } else {
    // A Simple result recovers the gem weight too. From 0 it takes seven such draws to reach the
    // cap of 1/3.
    const float share = 1.0f / static_cast<float>(bonusPosibilities_.size());
    UpdatePosibilities(TileType::SpecialGem,
                       std::clamp(PosibilityOf(TileType::SpecialGem) + POSIBILITY_INCREMENT, 0.0f, share));
  }
  return result;
}

void BonusesController::UpdatePosibilities(TileType type, float newValue) {
  auto target = std::find_if(bonusPosibilities_.begin(), bonusPosibilities_.end(),
                             [type](const BonusPosibility& entry) { return entry.type == type; });
  // Thrown before any weight is touched.
  if (target == bonusPosibilities_.end()) {
    throw std::invalid_argument("UpdatePosibilities: no bonus of type " + std::to_string(static_cast<int>(type)));
  }
  target->posibility = std::clamp(newValue, 0.0f, 1.0f);
  if (bonusPosibilities_.size() < 2) return;
  float sum = 0.0f;
  for (const BonusPosibility& entry : bonusPosibilities_) sum += entry.posibility;
  // Negative when the weight grew. A gem drop from 1/3 to 0 gives the others 1/6 each, making 1/2;
  // the rise to 0.05 then takes 0.025 from each, leaving 0.475.
  const float spread = (1.0f - sum) / static_cast<float>(bonusPosibilities_.size() - 1);
  for (BonusPosibility& entry : bonusPosibilities_) {
    if (entry.type != type) entry.posibility += spread;
  }
}

float BonusesController::PosibilityOf(TileType type) const {
  for (const BonusPosibility& entry : bonusPosibilities_) {
    if (entry.type == type) return entry.posibility;
  }
  return 0.0f;
}

}  // namespace Velonti::Mosaro
