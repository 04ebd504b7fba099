/*
 * Plays a fixed list of puzzles against one clock and turns the time left into stars. Initialize
 * or UploadProgress prepares the mode, StartGame clears the state of the single game and attaches
 * the score listener, and CurrentLevel picks each puzzle from LevelIds. Clearing the last puzzle
 * or running out of time leads to RaiseOnGameOver, and ExtractGameOverInfo builds the result from
 * Stars, LevelsPassed and the clock. Callbacks hold a handle to the mode and check it, since they
 * may fire after the mode is gone.
 */
#include "modes/OriginsGameMode.h"

#include <algorithm>

#include "board/TileAudioClips.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "board/TimeTile.h"
#include "board/Xml/LevelInfoParser.h"
#include "modes/GameModesController.h"
#include "modes/GameSceneServices.h"
#include "modes/GameScreenDialogs.h"
#include "platform/base/Log.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {
namespace {

// The upper bound of the time left a result record shows.
constexpr float kMaxTimeLeft = 9999999.0f;


}  // namespace

OriginsGameMode::OriginsGameMode(OriginsGameModeInfo& info)
    : BasicGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

OriginsGameMode::~OriginsGameMode() {
  EndLifetime();
  DisconnectRotation();
}

void OriginsGameMode::Initialize() {
  BasicGameMode::Initialize();
  ApplyStartTime();
  ManualNextLevelLoad = true;
  ConnectRotation();
}

void OriginsGameMode::UploadProgress(std::shared_ptr<BasicModeProgress> progressInfo, BasicGameModeInfo& info) {
  BasicGameMode::UploadProgress(std::move(progressInfo), info);
  ManualNextLevelLoad = true;
  // The score is a new object: it is listened to again at the start.
  listenedScore_ = nullptr;
  ConnectRotation();
}

int OriginsGameMode::LevelsCount() const {
  const OriginsGameModeInfo* info = gameInfo.Get();
  return info ? static_cast<int>(info->LevelIds.size()) : 0;
}

float OriginsGameMode::TimeLeft(float upperBound) const {
  if (!Timer) return 0.0f;
  // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined when
  // its bounds are reversed. A limit of 120 with 45 seconds played gives 75.
  return std::clamp(Timer->TimeLimit() - Timer->TimeSinceStart(), 0.0f, std::max(upperBound, 0.0f));
}

void OriginsGameMode::ApplyStartTime() {
  const OriginsGameModeInfo* info = gameInfo.Get();
  if (!info || !Timer || info->StartTime == 0.0f) return;
  // The clock begins at TimeLimit, so the difference is added: StartTime 90 with TimeLimit 300
  // adds -210 and leaves 90 seconds.
  Timer->AddTime(info->StartTime - info->TimeLimit, "");
}

// ---- rotation and score listeners

void OriginsGameMode::ConnectRotation() {
  // Setup, restore and start all call this; the check keeps one subscription per controller, and a
  // replaced controller is unsubscribed before the new one is taken.
  if (rotationSource_ && rotationSource_ == Controller) return;
  DisconnectRotation();
  if (!Controller) return;
  rotationSource_ = Controller;
  const platform::Handle<OriginsGameMode> handle(this);
  rotationToken_ = Controller->OnGroupRotationByUser.Subscribe([handle] {
    if (auto* self = handle.Get()) self->groupRotated = true;
  });
}

void OriginsGameMode::DisconnectRotation() {
  if (TilesGroupController* source = rotationSource_.Get()) source->OnGroupRotationByUser.Unsubscribe(rotationToken_);
  rotationSource_.Reset();
}

void OriginsGameMode::ConnectScore() {
  // No token is kept for this subscription, so the remembered address is what stops a second start
  // from subscribing twice and doubling the sound.
  if (!ScoreController || listenedScore_ == ScoreController.get()) return;
  listenedScore_ = ScoreController.get();
  const platform::Handle<OriginsGameMode> handle(this);
  ScoreController->OnSpeedBonusLoss.Subscribe([handle](int lostChain) {
    auto* self = handle.Get();
    // A lost chain of 10 stays silent, one of 11 plays the sound.
    if (!self || lostChain <= kChainLossSoundMinimum) return;
    OriginsGameMode& mode = *self;
    CommonAudioClips* common = mode.AudioClips ? mode.AudioClips->Common.Get() : nullptr;
    if (common) mode.PlayOnController(common->ChainLossAudioClip.Get());
  });
}

// ---- the game

void OriginsGameMode::StartGame() {
  BasicGameMode::StartGame();
  ConnectRotation();
  SceneServices().RequestBanner(AdUnitIDs::Banner_Base());
  groupRotated = false;
  Stars = 0;
  ConnectScore();
}

void OriginsGameMode::ResetGame() {
  BasicGameMode::ResetGame();
  ApplyStartTime();
  // A restart is a new game: its rotations and its stars are its own.
  groupRotated = false;
  Stars = 0;
}

const Xml::Level* OriginsGameMode::GetNextLevel() {
  const int n = CurrentLevel;
  // LevelsCount is 0 when the configuration is gone, so this range check also guards the use of
  // gameInfo below. With three ids, levels 1 to 3 read entries 0 to 2.
  if (n < 1 || n > LevelsCount()) return nullptr;
  if (!Xml::LevelInfoParser::HasInfos()) {
    platform::log::Error("No level catalogue is loaded: no level {}", n);
    return nullptr;
  }
  const std::string& id = gameInfo->LevelIds[static_cast<size_t>(n - 1)];
  const Xml::Level* level = Xml::LevelInfoParser::GetLevelInfo(id);
  if (!level) platform::log::Error("The level catalogue has no level with id '{}' (puzzle {})", id, n);
  return level;
}

void OriginsGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  BasicGameMode::OnTilesMatched(matchInfo);
  if (!matchInfo.IsSpecials()) return;
  const auto* first = dynamic_cast<const TimeTile*>(matchInfo.FirstTile.Get());
  const auto* second = dynamic_cast<const TimeTile*>(matchInfo.SecondTile.Get());
  if (!first || !second) return;
  const float seconds = first->GetTimeBonus() + second->GetTimeBonus();
  // The achievement counts whole seconds while the clock gets the exact sum: bonuses of 2.5 and 2
  // give 4 steps and 4.5 seconds.
  SceneServices().IncrementAchievementProgress(SocialServices::MosaroAchievements::TimeTileTiger, static_cast<int>(seconds));
  if (Timer) Timer->AddTime(seconds, GameTimer::TIME_ADD_REASON_BONUS);
  TilesGroup* board = Board();
  if (board && board->AudioClips) PlayOnController(board->AudioClips->SpecialMatchTimeTile.Get());
}

// With thresholds 60, 150 and 300, a time left of 60 earns 1 star, 61 earns 2, 200 earns 3 and 301
// earns 0.
int OriginsGameMode::StarsFor(float timeLeft, const std::vector<float>& thresholds) {
  for (size_t i = 0; i < thresholds.size(); ++i) {
    if (thresholds[i] >= timeLeft) return static_cast<int>(i) + 1;
  }
  return 0;
}

void OriginsGameMode::OnLevelDone() {
  if (CurrentLevel < LevelsCount()) {
    BasicGameMode::OnLevelDone();
    return;
  }
  // The set is finished; the counters stay where they are for the last puzzle.
  const float limit = Timer ? Timer->TimeLimit() : 0.0f;
  // Stars must be set before the game over is raised, because ExtractGameOverInfo copies it into
  // the result.
  Stars = StarsFor(TimeLeft(limit), gameInfo ? gameInfo->StarsTimeMatrix : std::vector<float>{});
  RaiseOnGameOver(true);
  ReportStarsAchievement();
}

void OriginsGameMode::ReportStarsAchievement() const {
  int stars = 0;
  for (const auto& title : GameModesController::Instance().Progress().ModsTitleSave) {
    if (const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(title.get())) stars += origins->Stars;
  }
  // The sum runs over the title records of all collection sets, not just this one: 18 stars give
  // 75 percent, and more than 24 stay at 100.
  const double progress = std::min(static_cast<double>(stars) / kAllStarsCount * 100.0, 100.0);
  SceneServices().SendAchievementProgress(SocialServices::MosaroAchievements::AstroLogical, progress);
}

void OriginsGameMode::OnTimeIsUp() {
  if (!AnnounceTimeIsUp()) {
    RaiseOnGameOver(false);
    return;
  }
  const platform::Handle<OriginsGameMode> handle(this);
  // The answer may come during this call, as from the built-in dialogs, or later from a real one,
  // so nothing after the call may assume the game is still undecided.
  ScreenDialogs().ShowTimeInBottle(*this, kTimeInBottleMessage, [handle](bool granted) {
    auto* self = handle.Get();
    if (!self) return;
    OriginsGameMode& mode = *self;
    if (granted) {
      // The dialog adds the time right after this.
      if (mode.Timer) mode.Timer->StartTimer();
    } else {
      mode.RaiseOnGameOver(false);
    }
    mode.PlayTimeIsUp();
  });
}

void OriginsGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  BasicGameMode::OnGameOver(std::move(gameOverInfo));
  // The result is not looked at: a lost game without a rotation earns this as well as a won one.
  if (!groupRotated) {
    SceneServices().SendAchievementProgress(SocialServices::MosaroAchievements::ForcedPerspective, 100.0);
  }
}

std::shared_ptr<GameOverInfo> OriginsGameMode::ExtractGameOverInfo(bool success) {
  auto info = MakeScoredGameOverInfo<OriginGameOverInfo>(success);
  // The puzzles actually cleared: the last one of a won set is not counted by the level passing.
  info->PuzzlesClearedCount = success ? LevelsPassed + 1 : LevelsPassed;
  info->PuzzlesTotalCount = LevelsCount();
  // The large bound leaves the time practically uncapped here, whereas the star count limits it to
  // the clock's time limit. Stars is still 0 for a lost set, since only OnLevelDone awards any.
  info->TimeLeft = TimeLeft(kMaxTimeLeft);
  info->StarsCount = Stars;
  info->CollectionName = gameInfo ? gameInfo->Name() : std::string();
  return info;
}

}  // namespace Velonti::Mosaro
