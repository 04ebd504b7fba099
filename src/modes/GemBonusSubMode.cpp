/*
 * Runs a timed bonus as one countdown on the game clock. Start changes the board and the music,
 * and the countdown's callback ends in Stop, which undoes both; Continue swaps only the countdown.
 * The board and the sound source are looked up through the controller's handle at each use, so a
 * missing one skips its part and the countdown still runs.
 */
#include "modes/GemBonusSubMode.h"

#include "board/TilesGroupExtension.h"
#include "platform/base/Log.h"
#include "services/SocialServices/MosaroAchievements.h"
#include "modes/BasicGameMode.h"
#include "modes/GameSceneServices.h"

namespace Velonti::Mosaro {
namespace {

// Boards cleared in one bonus run that earn the achievement.
constexpr int kGemologistLevels = 3;

}  // namespace

GemBonusSubMode::GemBonusSubMode(float bonusTime, GameTimer& timer, TilesGroupController& controller)
    : BonusTime(bonusTime), Timer(timer), controller_(&controller) {}

GemBonusSubMode::~GemBonusSubMode() { Release(); }

const TileAudioClips* GemBonusSubMode::AudioClips() const {
  TilesGroupController* controller = controller_.Get();
  TilesGroup* board = controller ? controller->Board() : nullptr;
  if (!board) return nullptr;
  if (const TileAudioClips* clips = board->AudioClips.Get()) return clips;
  return board->StyleSet ? board->StyleSet->AudioClips.Get() : nullptr;
}

// Callers release the old countdown first: assigning over gemSubTimer_ would lose the reference
// that RemoveSubTimer needs. The callback holds a bare this, so the destructor must release too.
void GemBonusSubMode::StartCountdown(float time) {
  expiredTime_ = 0.0f;
  gemSubTimer_ = Timer.AddSubTimer(time, [this] { OnTimePass(); });
}

void GemBonusSubMode::Start() {
  InProgress = true;
  Release();
  StartCountdown(BonusTime);
  TilesGroupController* controller = controller_.Get();
  if (platform::AudioSource* source = controller ? controller->SoundSource() : nullptr) {
    const TileAudioClips* clips = AudioClips();
    source->clip = clips ? clips->GemModeMusicClip.Get() : nullptr;
    source->loop = true;
    if (source->clip) source->Play();
  }
  if (TilesGroup* board = controller ? controller->Board() : nullptr) {
    TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
  }
}

void GemBonusSubMode::OnTimePass() {
  platform::log::Info("Gem mode: On time pass");
  // Read before Stop drops the countdown: afterwards GetSubtimerTime has only this copy to return.
  if (gemSubTimer_) expiredTime_ = gemSubTimer_->Time;
  Stop();
}

void GemBonusSubMode::Stop() {
  // A second Stop finds InProgress false and only releases, so the ramp-down does not play twice.
  const bool wasRunning = InProgress;
  InProgress = false;
  TilesGroupController* controller = controller_.Get();
  if (wasRunning) {
    if (platform::AudioSource* source = controller ? controller->SoundSource() : nullptr) {
      source->Stop();
      source->clip = nullptr;
      source->loop = false;
      const TileAudioClips* clips = AudioClips();
      if (platform::AudioClipPtr rampDown = clips ? clips->GemModeMusicRampDownClip.Get() : nullptr) {
        source->PlayOneShot(rampDown, 1.0f);
      }
    }
    if (TilesGroup* board = controller ? controller->Board() : nullptr) {
      TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
    }
  }
  Release();
}

// The time replaces what was left: with 4 seconds remaining, Continue(10) leaves 10, not 14.
void GemBonusSubMode::Continue(float time) {
  Release();
  InProgress = true;
  StartCountdown(time);
}

void GemBonusSubMode::Release() {
  if (!gemSubTimer_) return;
  Timer.RemoveSubTimer(gemSubTimer_);
  gemSubTimer_.reset();
}

void GemBonusSubMode::OnLevelDone() {
  ++levelsDone_;
  platform::log::Info("Levels done in gem mode:{}", levelsDone_);
  // Equality sends the achievement at the third board only; Start does not reset the count.
  if (levelsDone_ == kGemologistLevels) {
    BasicGameMode::SceneServices().SendAchievementProgress(
        SocialServices::MosaroAchievements::Gemologist, 100.0);
  }
}

void GemBonusSubMode::RestoreOnNewLevel() {
  platform::log::Info("Gem mode: restore");
  TilesGroupController* controller = controller_.Get();
  if (TilesGroup* board = controller ? controller->Board() : nullptr) {
    TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
  }
}

float GemBonusSubMode::GetSubtimerTime() const { return gemSubTimer_ ? gemSubTimer_->Time : expiredTime_; }

}  // namespace Velonti::Mosaro
