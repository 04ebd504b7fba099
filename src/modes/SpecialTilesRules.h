#pragma once
// The special-tile rules the endless and relaxation modes share: the special tile a speed-chain
// milestone earns (drawn by the bonuses controller, placed on the board or carried to the next
// puzzle), what a matched special pair does (time, wild, gem, gem replacement), the wild-tile
// effect, the gem bonus, and the effects carried from one puzzle to the next.
//
// A mode owns one and calls it from its own overrides:
//
//   SpecialTilesRules specials{*this};
//   specials.EarnSpecialTile();                          // a milestone of the speed chain
//   specials.OnSpecialPairMatched(match, gemDuration);   // after the base scoring of a match
//   specials.PlaceCarriedTile();                         // a puzzle was built
//   specials.OnLevelStarted();                           // its build animation has ended
#include <memory>

#include "board/TileStyleSet.h"
#include "board/TileType.h"
#include "board/TilesMatchInfo.h"
#include "modes/BonusesController.h"
#include "modes/GemBonusSubMode.h"
#include "modes/LevelTransitionInfo.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class BasicGameMode;
class TileStyle;

// Tracked: the wild-tile routine reaches the rules through a handle after every wait.
class SpecialTilesRules : public platform::Tracked {
 public:
  // Pools the modes with special tiles make for the special styles, besides the base pools.
  static constexpr int kGemReplacedPoolSize = 50;
  static constexpr int kSpecialPoolSize = 4;

  explicit SpecialTilesRules(BasicGameMode& mode);
  ~SpecialTilesRules();
  SpecialTilesRules(const SpecialTilesRules&) = delete;
  SpecialTilesRules& operator=(const SpecialTilesRules&) = delete;

  // The special tile draw.
  Mosaro::BonusesController BonusesController;
  // Effects carried to the next puzzle; a fresh, empty one is made each time a puzzle starts.
  std::unique_ptr<Mosaro::LevelTransitionInfo> LevelTransitionInfo;
  // The current or last gem bonus, or none.
  std::unique_ptr<GemBonusSubMode> GemBonus;

  // A gem bonus exists and runs.
  bool GemBonusInProgress() const { return GemBonus && GemBonus->InProgress; }

  // Makes the world's pools of the set's gem replacement, gem, time and wild styles (those it has).
  static void PoolSpecialStyles(platform::SceneGraph& world, const TileStyleSet* styleSet);
  // The set's style for a special kind (time, wild, gem, gem replacement); none for others.
  static TileStyle* StyleFor(const TileStyleSet* styleSet, TileType kind);

  // A speed-chain milestone: draws a kind and asks the board controller to place a pair of it
  // (with its appearance sound); when the board has no room the kind is carried to the next
  // puzzle. False when nothing was earned (a draw of Simple, or no style for the kind).
  bool EarnSpecialTile();
  // The effect of a matched pair of special tiles (or of gem replacement tiles); nothing for
  // other pairs. A gem pair runs the gem bonus for gemDuration seconds.
  void OnSpecialPairMatched(const TilesMatchInfo& match, float gemDuration);
  // Starts the wild-tile effect as a routine of the board controller.
  void StartWildEffect();
  // Makes a new gem bonus of these seconds and starts it.
  void StartGemBonus(float duration);
  // Ends a running gem bonus.
  void StopGemBonus();
  // Forgets the gem bonus, removing its countdown from the clock (before the clock is replaced).
  void DropGemBonus();
  // A new puzzle was built: places a special pair carried from the last puzzle ("Level
  // transition replaceTiles"), without sound.
  void PlaceCarriedTile();
  // A new puzzle started: runs a carried wild effect, then starts a fresh transition record.
  void OnLevelStarted();
  // Forgets what was carried to the next puzzle.
  void ResetTransition() { LevelTransitionInfo = std::make_unique<Mosaro::LevelTransitionInfo>(); }

 private:
  // The wild-tile effect: one frame later, every tile of the most common value is reserved
  // and the tiles are force-matched pair by pair, 1/n seconds apart (n tiles). On an empty
  // board the effect is carried to the next puzzle.
  static platform::Routine WildEffect(platform::Handle<SpecialTilesRules> rules);
  void OnTimePairMatched(const TilesMatchInfo& match);
  void OnGemPairMatched(float gemDuration);
  void PlayBoardClip(const platform::AudioClipPtr& clip) const;

  BasicGameMode& mode_;
};

}  // namespace Velonti::Mosaro
