#pragma once
// What scoring needs to know of a matched pair.

namespace Velonti::Mosaro {

struct TilesMatchInfo;

struct ScoredMatch {
  int firstValue;              // tile value (picture or colour) of the first tile
  bool firstIsGemReplacement;  // the first tile stands in for an ordinary tile during the gem bonus
  int firstScoreCost;          // score cost of the first tile's style
  int secondScoreCost;         // score cost of the second tile's style
  bool manual;                 // the player matched the pair (not an effect)

  // The facts of a matched pair of tiles (a missing tile counts as value 0 and cost 0).
  static ScoredMatch From(const TilesMatchInfo& match);
};

}  // namespace Velonti::Mosaro
