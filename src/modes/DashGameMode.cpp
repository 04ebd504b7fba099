/*
 * Runs the endless mode on top of BasicGameMode: most overrides call the base step and add the
 * special tiles, the gem bonus or the time bonus around it. Speed bonus milestones earn special
 * tiles, and matching them is passed to the rules object, which also carries state from one board
 * to the next. A gem bonus from a save is resumed only when the restored board is loaded. Once the
 * numbered levels run out, puzzles come from a shuffled deck of the hardest ones.
 */
#include "modes/DashGameMode.h"

#include <algorithm>

#include "board/TilesGroupController.h"
#include "board/Xml/LevelInfoParser.h"
#include "modes/GameController.h"
#include "modes/GameEventsBroadcaster.h"
#include "modes/GameSceneServices.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "progress/BasicModeProgress.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {
namespace {


}  // namespace

DashGameMode::DashGameMode(DashGameModeInfo& info)
    : BasicGameMode(info), gameInfo(&info), specials_(*this) {}

DashGameMode::~DashGameMode() {
  EndLifetime();
  // The events hub belongs to the game controller and may outlive this mode, so a pending
  // subscription is taken back.
  StopWaitingForLoad();
}

void DashGameMode::poolObjectsForMode() {
  BasicGameMode::poolObjectsForMode();
  SpecialTilesRules::PoolSpecialStyles(World(), StyleSet());
}

void DashGameMode::UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) {
  // The clock is about to be replaced: a bonus of the old one lets go of it first.
  specials_.DropGemBonus();
  // A wait left by an earlier restore would start that record's bonus on this one's board.
  StopWaitingForLoad();
  BasicGameMode::UploadProgress(progressInfo, info);
  // The score is a new object: it is listened to again at the start.
  listenedScore_ = nullptr;
  // Null for a missing record as well as for one of another mode; either way the earned count
  // starts from 0.
  const auto* record = dynamic_cast<const DashModeProgress*>(progressInfo.get());
  if (!record) {
    platform::log::Warning("The endless mode was restored from a record that is no endless record: no special tiles "
                           "earned, no gem bonus");
    SpecialTilesEarned = 0;
    return;
  }
  SpecialTilesEarned = record->SpecialTilesEarned;
  if (record->GemSubModeTime > 0.0f) ResumeGemBonusOnLoad(record->GemSubModeTime);
}

// No board exists yet at this point, so the bonus waits for the hub's next level-loaded event. The
// handler unsubscribes itself before starting the bonus, or each later level would start it again.
void DashGameMode::ResumeGemBonusOnLoad(float seconds) {
  GameController* controller = GameController::Instance.Get();
  GameEventsBroadcaster* hub = controller ? controller->EventsBroadcaster.get() : nullptr;
  if (!hub) {
    platform::log::Error("No game events hub: the saved gem bonus is not resumed");
    return;
  }
  loadSource_ = controller;
  waitingForLoad_ = true;
  const platform::Handle<DashGameMode> handle(this);
  loadToken_ = hub->OnLevelLoaded.Subscribe([handle, seconds] {
    auto* self = handle.Get();
    if (!self) return;
    DashGameMode& mode = *self;
    mode.StopWaitingForLoad();
    mode.specials_.StartGemBonus(seconds);
  });
}

void DashGameMode::StopWaitingForLoad() {
  if (!waitingForLoad_) return;
  waitingForLoad_ = false;
  // The controller is remembered by handle from the time of subscribing, as the token belongs to
  // its hub; if it is gone there is nothing to release.
  if (GameController* controller = loadSource_.Get()) {
    if (controller->EventsBroadcaster) controller->EventsBroadcaster->OnLevelLoaded.Unsubscribe(loadToken_);
  }
  loadSource_.Reset();
}

void DashGameMode::StartGame() {
  BasicGameMode::StartGame();
  SceneServices().RequestBanner(AdUnitIDs::Banner_Speed());
  ConnectScore();
}

void DashGameMode::ConnectScore() {
  // Starting again with the same score object must not double the listeners. UploadProgress clears
  // the pointer because a new object could happen to sit at the old address.
  if (!ScoreController || listenedScore_ == ScoreController.get()) return;
  listenedScore_ = ScoreController.get();
  const platform::Handle<DashGameMode> handle(this);
  ScoreController->OnSpeedBonusLoss.Subscribe([handle](int lostChain) {
    auto* self = handle.Get();
    // Only a chain longer than the minimum is mourned; one exactly at it ends silently.
    if (!self || lostChain <= kChainLossSoundMinimum) return;
    DashGameMode& mode = *self;
    CommonAudioClips* common = mode.AudioClips ? mode.AudioClips->Common.Get() : nullptr;
    if (common) mode.PlayOnController(common->ChainLossAudioClip.Get());
  });
  ScoreController->OnSpeedBonusMilestoneEvent.Subscribe(platform::Bind(this, &DashGameMode::OnSpeedBonusMilestone));
}

void DashGameMode::OnSpeedBonusMilestone() {
  // A milestone that yields no special tile is not counted.
  if (!specials_.EarnSpecialTile()) return;
  SpecialTilesEarned += 1;
  // Strictly more than kConsistencyTiles are needed, and each further tile reports the achievement
  // again.
  if (SpecialTilesEarned > kConsistencyTiles) {
    platform::log::Info("specialTilesEarned {}", SpecialTilesEarned);
    SceneServices().SendAchievementProgress(SocialServices::MosaroAchievements::Consistency, 100.0);
  }
}

void DashGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  BasicGameMode::OnTilesMatched(matchInfo);
  // Comes after the base call, so the pair is scored before its special effect begins.
  specials_.OnSpecialPairMatched(matchInfo, gameInfo ? gameInfo->GemTilesReplacingDuration : 0.0f);
}

void DashGameMode::OnLevelStarted() {
  BasicGameMode::OnLevelStarted();
  specials_.OnLevelStarted();
}

void DashGameMode::OnLevelLoaded() {
  // The hub hears of the new board first (a saved gem bonus resumes there).
  BasicGameMode::OnLevelLoaded();
  // A running bonus is applied to the new board before the carried tile is placed on it.
  if (specials_.GemBonusInProgress()) specials_.GemBonus->RestoreOnNewLevel();
  specials_.PlaceCarriedTile();
}

void DashGameMode::OnLevelDone() {
  // Must be read before the base call, which raises CurrentLevel: clearing level 4 earns the bonus
  // of level 4, not of level 5.
  const float bonus = gameInfo ? gameInfo->GetLevelDoneTimeBonus(CurrentLevel) : 0.0f;
  if (Timer) Timer->AddTime(bonus, GameTimer::TIME_ADD_REASON_LEVEL_PASSED);
  BasicGameMode::OnLevelDone();
  if (specials_.GemBonusInProgress()) specials_.GemBonus->OnLevelDone();
}

void DashGameMode::OnTimeAdded(float seconds, const std::string& reason) {
  BasicGameMode::OnTimeAdded(seconds, reason);
  // Judged by the time shown after the addition, so it is the total that counts and not the size
  // of one bonus.
  if (Timer && Timer->GetTimeToShow() >= kHighFiveTime) {
    SceneServices().SendAchievementProgress(SocialServices::MosaroAchievements::HighFive, 100.0);
  }
}

const Xml::Level* DashGameMode::GetNextLevel() {
  const std::size_t balanced = GameInfo ? GameInfo->LevelsBalance.size() : 0;
  const bool byNumber = CurrentLevel < 1 || static_cast<std::size_t>(CurrentLevel) > balanced;
  // The deck steps in only for a number beyond the balance that the catalogue lacks: with 10
  // balanced levels and no level 11, level 11 comes from the deck. Without a catalogue the base
  // method is left to log the failure.
  if (byNumber && Xml::LevelInfoParser::HasInfos() && !Xml::LevelInfoParser::GetLevelInfo(CurrentLevel)) {
    if (const Xml::Level* level = NextTopGradeLevel()) return level;
  }
  return BasicGameMode::GetNextLevel();
}

// Deals the puzzles of the highest difficulty from the back of a shuffled deck of indexes, so none
// repeats until the deck is used up. Returns null only for a missing or empty catalogue.
const Xml::Level* DashGameMode::NextTopGradeLevel() {
  const std::shared_ptr<const Xml::LevelsInfo> catalogue = Xml::LevelInfoParser::Infos();
  if (!catalogue || catalogue->Levels.empty()) return nullptr;
  const auto& levels = catalogue->Levels;
  // The indexes outlive a change of catalogue; one beyond a shorter list forces a new deck.
  const bool stale = std::ranges::any_of(topGradeDeck_, [&](std::size_t i) { return i >= levels.size(); });
  if (topGradeDeck_.empty() || stale) {
    // The highest difficulty belongs to at least one level, so the new deck cannot be empty.
    const int top = std::ranges::max_element(levels, {}, &Xml::Level::Difficulty)->Difficulty;
    topGradeDeck_.clear();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i].Difficulty == top) topGradeDeck_.push_back(i);
    }
    platform::RandomGenerator& random = Engine().Rng().Stream(kTopGradeStream);
    std::shuffle(topGradeDeck_.begin(), topGradeDeck_.end(), random);
    // A new round never opens with the puzzle that closed the last one.
    if (topGradeDeck_.size() > 1 && lastTopGrade_ && topGradeDeck_.back() == *lastTopGrade_) {
      // With 2 dealt last, a deck of 4, 7, 2 becomes 2, 7, 4 and opens with 4. A deck of one has
      // no choice but to repeat.
      std::swap(topGradeDeck_.back(), topGradeDeck_.front());
    }
  }
  const std::size_t next = topGradeDeck_.back();
  topGradeDeck_.pop_back();
  lastTopGrade_ = next;
  // Points into the catalogue, whose local share ends here: the level is valid only while the
  // catalogue is held elsewhere.
  return &levels[next];
}

void DashGameMode::ResetGame() {
  // The next endless stretch shuffles afresh, with no memory of the puzzle dealt last.
  topGradeDeck_.clear();
  lastTopGrade_.reset();
  specials_.StopGemBonus();
  // A restart is a new game: nothing is carried into its first puzzle.
  specials_.ResetTransition();
  StopWaitingForLoad();
  SpecialTilesEarned = 0;
  BasicGameMode::ResetGame();
}

std::shared_ptr<GameOverInfo> DashGameMode::ExtractGameOverInfo(bool success) {
  auto info = MakeScoredGameOverInfo<DashGameOverInfo>(success);
  info->LevelsPassed = LevelsPassed;
  if (ScoreController) {
    info->SpeedBonusChain = ScoreController->TotalSpeedBonusChain();
    info->MultiMatchChain = ScoreController->TotalMultiMatchBonusChain();
  }
  if (Timer) info->TotalSurvivalTime = Timer->TotalTime();
  return info;
}

void DashGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  BasicGameMode::OnGameOver(gameOverInfo);
  // A result of another type is still handled by the base but sends nothing to the leaderboards.
  const auto* result = dynamic_cast<const DashGameOverInfo*>(gameOverInfo.get());
  if (!result) return;
  using SocialServices::MosaroLeaderboars;
  SceneServices().SendLeaderboardScore(MosaroLeaderboars::DashModeHighScore, result->Score);
  SceneServices().SendLeaderboardScore(MosaroLeaderboars::LongestSpeedСhain, result->SpeedBonusChain);
  SceneServices().SendLeaderboardScore(MosaroLeaderboars::PuzzlesСleared, result->LevelsPassed);
}

void DashGameMode::FillSaveRecord(BasicModeProgress& record) const {
  BasicGameMode::FillSaveRecord(record);
  auto* dash = dynamic_cast<DashModeProgress*>(&record);
  // A record of another type keeps the base part alone.
  if (dash == nullptr) return;
  dash->SpecialTilesEarned = SpecialTilesEarned;
  // Zeroed first so a reused record cannot keep an old time; UploadProgress reads 0 as no bonus.
  dash->GemSubModeTime = 0.0f;
  // Only a running bonus with time left is saved; a countdown that has run out counts as none.
  if (specials_.GemBonusInProgress()) {
    const float left = specials_.GemBonus->GetSubtimerTime();
    dash->GemSubModeTime = left > 0.0f ? left : 0.0f;
  }
}

}  // namespace Velonti::Mosaro
