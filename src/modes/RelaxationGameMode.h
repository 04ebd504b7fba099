#pragma once
// The relaxation mode: LevelsCount puzzles without time pressure, won after the last. Every
// LevelMilestone puzzles a new season begins (saved with the game). Special tiles are offered
// at the start of a game for a rewarded video; once unlocked, every few speed-chain steps a
// special tile is placed, and special pairs act as in the endless mode.
//
//   auto mode = BasicGameMode::Create<RelaxationGameMode>(info, world);   // or info.CreateGameMode(world)
#include <memory>

#include <vector>

#include "board/TilesGroupController.h"
#include "modes/BasicGameMode.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/SpecialTilesRules.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class RelaxationGameMode : public BasicGameMode {
 public:
  explicit RelaxationGameMode(RelaxationGameModeInfo& info);
  ~RelaxationGameMode() override;

  // The configuration.
  platform::Handle<RelaxationGameModeInfo> gameInfo;
  // The season; saved as the record's Season. 0 in a new game.
  int NowSeason = 0;
  // A season began (with CurrentLevel); also raised when a saved game is restored.
  platform::Event<int> OnLevelMilestone;
  // The player accepted the rewarded video of this game: special tiles are placed.
  bool SpecialTilesUnlocked() const { return specialTilesUnlocked; }
  // The special tile draw, the effects carried to the next puzzle and the gem bonus.
  SpecialTilesRules& Specials() { return specials_; }
  const SpecialTilesRules& Specials() const { return specials_; }
  // The base record, and in the relaxation record the season.
  void FillSaveRecord(BasicModeProgress& record) const override;

  GameModeType ModeType() const override { return GameModeType::Relaxation; }
  // The base restore; then the saved season, announced at once ("Change season").
  void UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) override;
  // The base start, the banner, and the offer of special tiles when a rewarded video is ready.
  void StartGame() override;
  void OnLevelStarted() override;
  void OnLevelLoaded() override;
  // The last puzzle wins the game; every LevelMilestone puzzles a new season begins.
  void OnLevelDone() override;
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;
  void OnTilesMatched(const TilesMatchInfo& matchInfo) override;

  // The earned special tile of a speed-chain milestone (nothing while special tiles are locked).
  void OnSpeedBonusMilestone();

  // Undo: the player's matches of plain tiles on the current puzzle can be taken back, the last
  // first; not across a reshuffle, a special pair, a forced match or another puzzle, and not
  // kept in a saved game. Taking one back puts the pair where it was and the score where it was
  // before the match.
  bool CanUndo() const;
  bool UndoLastMatch();
  size_t UndoSteps() const { return undoSteps_.size(); }
  void ClearUndo();
  // Raised whenever what can be undone changes.
  platform::Event<> OnUndoChanged;

 protected:
  void poolObjectsForMode() override;

 private:
  void ChangeSeason();
  void ConnectScore();

  bool specialTilesUnlocked = false;
  SpecialTilesRules specials_;
  const Mosaro::ScoreController* listenedScore_ = nullptr;
  struct UndoStep {
    std::vector<TilesGroupController::LeftTile> tiles;
    ScoreChains before;  // the score and its chains before the match
  };
  std::vector<UndoStep> undoSteps_;
  platform::Handle<TilesGroupController> listenedController_;
};

}  // namespace Velonti::Mosaro
