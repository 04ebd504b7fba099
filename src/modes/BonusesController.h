#pragma once
// Decides which special tile a speed-bonus milestone earns: a time, gem or wild tile, drawn with
// weights that sum to 1. A gem draw sets the gem weight to 0; every other draw lets it recover
// by POSIBILITY_INCREMENT, up to an equal share. A change of one weight is spread evenly over
// the others.
#include <vector>

#include "board/TileType.h"

namespace platform {
class RandomGenerator;
}

namespace Velonti::Mosaro {

class BonusesController {
 public:
  struct BonusPosibility {
    TileType type;
    float posibility;
  };
  static constexpr float POSIBILITY_INCREMENT = 0.05f;

  // Time, gem and wild, at 1/3 each.
  BonusesController();

  // The random stream the game draws its bonuses from.
  static constexpr const char* kRandomStream = "bonuses";
  // Draws r in [0, 1] (both ends included) from the given stream (the game's kRandomStream).
  TileType RequestForSpecialTile(platform::RandomGenerator& bonuses);
  // The same with a given draw. Simple means no special tile (r at or beyond the total).
  TileType RequestForSpecialTile(float r);
  // Sets the weight of `type` and spreads the difference evenly over the other entries.
  // Throws std::invalid_argument for a type without an entry.
  void UpdatePosibilities(TileType type, float newValue);
  const std::vector<BonusPosibility>& Posibilities() const { return bonusPosibilities_; }

 private:
  float PosibilityOf(TileType type) const;

  std::vector<BonusPosibility> bonusPosibilities_;
};

}  // namespace Velonti::Mosaro
