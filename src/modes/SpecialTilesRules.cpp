/*
 * Turns special tiles into their effects: a drawn kind becomes a pair on the board, and a matched
 * pair adds clock time, runs a gem bonus or starts the wild clearing. Board, clock, controller and
 * styles are read from the owning mode on each call, and a missing one ends that step.
 * LevelTransitionInfo links two puzzles: EarnSpecialTile and WildEffect write to it,
 * PlaceCarriedTile reads its tile, and OnLevelStarted reads its wild flag and replaces the record.
 * PlaceCarriedTile therefore has to run before OnLevelStarted.
 */
#include "modes/SpecialTilesRules.h"

#include <algorithm>
#include <vector>

#include "board/GemReplacementTile.h"
#include "board/GemTile.h"
#include "board/GemTileInfo.h"
#include "board/TileAudioClips.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "board/TimeTile.h"
#include "board/WildTile.h"
#include "core/ObjectPooler.h"
#include "modes/BasicGameMode.h"
#include "core/GameTimer.h"
#include "modes/GameSceneServices.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {
namespace {


// Both tiles must be of class T, so a mixed pair gives false. A null tile also gives false,
// because a dynamic_cast of null yields null.
template <typename T>
bool BothAre(const TilesMatchInfo& match) {
  return dynamic_cast<const T*>(match.FirstTile.Get()) && dynamic_cast<const T*>(match.SecondTile.Get());
}

// The board's sound set (or its style set's, when the board names none).
const TileAudioClips* BoardClips(const TilesGroup* board) {
  if (!board) return nullptr;
  if (const TileAudioClips* clips = board->AudioClips.Get()) return clips;
  return board->StyleSet ? board->StyleSet->AudioClips.Get() : nullptr;
}

// The tile is still one of the board's, waiting for the wild effect.
bool StillReserved(const TilesGroup& board, const TileHandle& tile) {
  // The handle is tested first because the tile may have been destroyed during a wait. The search
  // in the board's list rejects tiles that still exist but have left play.
  return tile && tile->IsReservedBySpecial && tile->State != TileState::Destroying &&
         std::find(board.Tiles.begin(), board.Tiles.end(), tile.Get()) != board.Tiles.end();
}

}  // namespace

SpecialTilesRules::SpecialTilesRules(BasicGameMode& mode)
    : LevelTransitionInfo(std::make_unique<Mosaro::LevelTransitionInfo>()),
      mode_(mode) {}

SpecialTilesRules::~SpecialTilesRules() { EndLifetime(); }

TileStyle* SpecialTilesRules::StyleFor(const TileStyleSet* styleSet, TileType kind) {
  if (!styleSet) return nullptr;
  // The replacement style hangs on the set's gem tile info instead of being a special tile entry
  // of its own, hence the separate path.
  if (kind != TileType::SpecialGemReplaced) return styleSet->GetSpecialTileInfo(kind);
  const GemTileInfo* gem = styleSet->SpecialGemTileInfo.Get();
  return gem ? gem->GemReplacementTileStyle.Get() : nullptr;
}

void SpecialTilesRules::PoolSpecialStyles(platform::SceneGraph& world, const TileStyleSet* styleSet) {
  const std::pair<TileType, int> pools[] = {{TileType::SpecialGemReplaced, kGemReplacedPoolSize},
                                            {TileType::SpecialGem, kSpecialPoolSize},
                                            {TileType::SpecialTime, kSpecialPoolSize},
                                            {TileType::SpecialWild, kSpecialPoolSize}};
  for (const auto& [kind, count] : pools) {
    const TileStyle* style = StyleFor(styleSet, kind);
    const platform::ObjectTemplate* objectTemplate = style ? style->Template() : nullptr;
    // Skipping templates that already have a pool makes repeated calls harmless. If two kinds
    // shared a template, the earlier entry would set the size.
    if (objectTemplate && !ObjectPooler::Of(world).HasObjectPool(objectTemplate)) {
      ObjectPooler::Of(world).CreatePoolFromTemplate(objectTemplate, count, true, false);
    }
  }
}

bool SpecialTilesRules::EarnSpecialTile() {
  const TileType kind = BonusesController.RequestForSpecialTile(mode_.Engine().Rng().Stream(BonusesController::kRandomStream));
  // A draw at the very top of the range earns no kind: there is nothing to place.
  if (kind == TileType::Simple) return false;
  TileStyle* style = StyleFor(mode_.StyleSet(), kind);
  TilesGroupController* controller = mode_.Controller.Get();
  // When both are missing, the message names the style. Nothing is carried to the next puzzle in
  // this case.
  if (!style || !controller) {
    platform::log::Warning("A special tile of kind {} was earned but cannot be placed (no {})", static_cast<int>(kind),
                           style ? "board controller" : "style in the style set");
    return false;
  }
  // Set by the controller when the board has no room for the pair. The tile still counts as
  // earned, so the result is true either way.
  bool moveToNextLevel = false;
  controller->GenerateSpecialTiles(kind, style, moveToNextLevel);
  if (moveToNextLevel) {
    if (!LevelTransitionInfo) ResetTransition();
    LevelTransitionInfo->MoveTileToNewLevel(kind);
  }
  return true;
}

void SpecialTilesRules::OnSpecialPairMatched(const TilesMatchInfo& match, float gemDuration) {
  // Gem replacement tiles are no special tiles, but a pair of them has its own sound.
  if (BothAre<GemReplacementTile>(match)) {
    const TileAudioClips* clips = BoardClips(mode_.Board());
    TilesGroupController* controller = mode_.Controller.Get();
    if (clips && controller) clips->PlayGemModeMatchSound(controller->SoundSource());
    return;
  }
  if (!match.IsSpecials()) return;
  if (BothAre<TimeTile>(match)) {
    OnTimePairMatched(match);
  } else if (BothAre<WildTile>(match)) {
    // The achievement needs a gem bonus that is already running when the wild pair is matched.
    if (GemBonusInProgress()) {
      BasicGameMode::SceneServices().SendAchievementProgress(SocialServices::MosaroAchievements::GemsGoneWild, 100.0);
    }
    StartWildEffect();
  } else if (BothAre<GemTile>(match)) {
    OnGemPairMatched(gemDuration);
  }
}

void SpecialTilesRules::OnTimePairMatched(const TilesMatchInfo& match) {
  // The static_casts rely on OnSpecialPairMatched having checked both tiles with
  // BothAre<TimeTile>. The clock gets the exact sum, while the achievement gets whole seconds: 2.5
  // + 3.25 adds 5.75 to the clock and 5 to the achievement.
  const float seconds = static_cast<const TimeTile*>(match.FirstTile.Get())->GetTimeBonus() +
                        static_cast<const TimeTile*>(match.SecondTile.Get())->GetTimeBonus();
  BasicGameMode::SceneServices().IncrementAchievementProgress(SocialServices::MosaroAchievements::TimeTileTiger, static_cast<int>(seconds));
  if (mode_.Timer) mode_.Timer->AddTime(seconds, GameTimer::TIME_ADD_REASON_BONUS);
  if (const TileAudioClips* clips = BoardClips(mode_.Board())) PlayBoardClip(clips->SpecialMatchTimeTile.Get());
}

void SpecialTilesRules::OnGemPairMatched(float gemDuration) {
  if (const TileAudioClips* clips = BoardClips(mode_.Board())) PlayBoardClip(clips->SpecialMatchGemTile.Get());
  // A running bonus is prolonged in place. A finished one may still sit in GemBonus, which is why
  // InProgress is tested and not just the pointer.
  if (GemBonusInProgress()) {
    GemBonus->Continue(gemDuration);
  } else {
    StartGemBonus(gemDuration);
  }
}

void SpecialTilesRules::PlayBoardClip(const platform::AudioClipPtr& clip) const {
  const TilesGroupController* controller = mode_.Controller.Get();
  platform::AudioSource* source = controller ? controller->SoundSource() : nullptr;
  if (clip && source) source->PlayOneShot(clip, 1.0f);
}

void SpecialTilesRules::StartGemBonus(float duration) {
  TilesGroupController* controller = mode_.Controller.Get();
  if (!controller || !mode_.Timer) {
    platform::log::Error("A gem bonus needs the game clock and a board controller");
    return;
  }
  // The last bonus lets go of its countdown first.
  GemBonus.reset();
  // Assignment alone would build the new bonus while the old one still existed, so the reset has
  // to stay a separate, earlier step.
  GemBonus = std::make_unique<GemBonusSubMode>(duration, *mode_.Timer, *controller);
  GemBonus->Start();
}

void SpecialTilesRules::StopGemBonus() {
  if (GemBonusInProgress()) GemBonus->Stop();
}

void SpecialTilesRules::DropGemBonus() { GemBonus.reset(); }

void SpecialTilesRules::StartWildEffect() {
  TilesGroupController* controller = mode_.Controller.Get();
  if (!controller) {
    platform::log::Error("The wild tiles' effect needs a board controller");
    return;
  }
  controller->StartRoutine(WildEffect(this));
}

// Static and given a handle instead of using this, since the rules can be destroyed while the
// routine is suspended. After each wait, they and the board must be looked up again before use.
platform::Routine SpecialTilesRules::WildEffect(platform::Handle<SpecialTilesRules> handle) {
  co_await platform::NextFrame{};
  if (!handle) co_return;
  SpecialTilesRules& rules = *handle;
  TilesGroup* board = rules.mode_.Board();
  const std::vector<Tile*> largest = board ? TilesGroupExtension::GetTilesWithMaxCount(*board) : std::vector<Tile*>{};
  if (largest.empty()) {
    // Nothing left to clear here: the next puzzle starts with the effect.
    if (rules.LevelTransitionInfo) rules.LevelTransitionInfo->ApplyWildEffectOnStart();
    co_return;
  }
  // Handles replace the raw pointers because tiles can disappear during the waits below. All of
  // them are reserved before the next wait.
  std::vector<TileHandle> tiles(largest.begin(), largest.end());
  for (const TileHandle& tile : tiles) tile->IsReservedBySpecial = true;
  if (const TileAudioClips* clips = BoardClips(board)) rules.PlayBoardClip(clips->SpecialMatchWildTile.Get());

  const size_t n = tiles.size();
  // n is at least 1 here, so the division is defined. Eight tiles give four pairs 0.125 s apart,
  // about half a second in total; a larger even group takes the same time with shorter pauses.
  const float pause = 1.0f / static_cast<float>(n);
  // The board of the effect is still the current one (a new puzzle or a game over ends it).
  const platform::Handle<TilesGroup> effectBoard(board);
  // Captures handles by value and not the rules reference, which could dangle after a wait. Null
  // means that the rules are gone or the mode has another board.
  const auto current = [handle, effectBoard]() -> TilesGroup* {
    SpecialTilesRules* self = handle.Get();
    if (!self) return nullptr;
    TilesGroup* now = self->mode_.Board();
    return now && now == effectBoard.Get() ? now : nullptr;
  };
  // With five tiles this handles (0,1) and (2,3), and tile 4 is left for the release below. A
  // single tile skips the loop.
  for (size_t i = 0; i + 1 < n; i += 2) {
    // A board paused by a reshuffle or a rotation ignores forced matches: wait for it.
    while (current() && current()->InteractionBlocked) co_await platform::NextFrame{};
    TilesGroup* now = current();
    if (!now) co_return;
    // Either tile may have gone during a wait. The pair is then skipped, and a remaining partner
    // stays reserved until the end.
    if (StillReserved(*now, tiles[i]) && StillReserved(*now, tiles[i + 1])) {
      now->ForceMatchPair(*tiles[i], *tiles[i + 1], false, 0.0f);
    }
    co_await platform::WaitSeconds{pause};
  }
  // A tile left without a partner (an odd group, or one whose partner the player took
  // meanwhile) goes back into play.
  if (TilesGroup* now = current()) {
    for (const TileHandle& tile : tiles) {
      // Matched tiles fail this test, so the flag is cleared only on those still in play.
      if (StillReserved(*now, tile)) tile->IsReservedBySpecial = false;
    }
  }
}

void SpecialTilesRules::PlaceCarriedTile() {
  // The record is only read here; OnLevelStarted replaces it later, so a tile that finds no place
  // is not tried again on a later puzzle.
  if (!LevelTransitionInfo || !LevelTransitionInfo->HasSpecialTyle) return;
  platform::log::Info("Level transition replaceTiles");
  TilesGroup* board = mode_.Board();
  TileStyleSet* styleSet = mode_.StyleSet();
  const TileType kind = LevelTransitionInfo->MovedTyleType;
  if (!board || !styleSet || !StyleFor(styleSet, kind)) {
    platform::log::Warning("The special tile carried from the last puzzle cannot be placed");
    return;
  }
  if (!TilesGroupExtension::ReplaceToSpecialTiles(*board, *styleSet, kind)) {
    platform::log::Warning("The special tile carried from the last puzzle found no place on the new puzzle");
  }
}

void SpecialTilesRules::OnLevelStarted() {
  // The flag is copied first because ResetTransition destroys the record that holds it. Replacing
  // the record also keeps the carried effect from running twice.
  const bool wild = LevelTransitionInfo && LevelTransitionInfo->WildSpecialEffect;
  ResetTransition();
  if (wild) StartWildEffect();
}

}  // namespace Velonti::Mosaro
