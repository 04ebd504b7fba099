// The game mode's links to the game's other parts: the sound of the mode, the game clock's
// events, the best score, and the board controller's pause, resume and reshuffle requests.
#include "modes/BasicGameMode.h"

#include "board/TilesGroupController.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameController.h"
#include "modes/GameModesController.h"
#include "modes/GameSceneServices.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneGraph.h"
#include "progress/ProgressController.h"

namespace Velonti::Mosaro {

// ---- audio


void BasicGameMode::InitAudio(GameModesAudioClips* audioClips) {
  // Stored even when null; the methods that play sounds test for it and stay silent.
  AudioClips = audioClips;
  if (audioClips) {
    if (platform::AudioClipPtr music = audioClips->BackgroundMusic.Get()) SceneServices().SetBackgroungMusic(music);
  }
}

// The mode has no sound source of its own: without a board controller, or without a source on it,
// the clip is dropped.
void BasicGameMode::PlayOnController(const platform::AudioClipPtr& clip, float volume) const {
  if (!clip || !Controller) return;
  if (platform::AudioSource* source = Controller->SoundSource()) source->PlayOneShot(clip, volume);
}

void BasicGameMode::ShareCommonClips() {
  if (!Controller) return;
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  // Assigned even when there are no common clips, so that a clip left by an earlier mode is
  // cleared.
  Controller->RotationAudioClip = common ? common->RotationAudioClip.Get() : nullptr;
}

// ---- clock and score


void BasicGameMode::ConnectTimer() {
  // With TimerEnabled off nothing is subscribed, so the clock cannot end the game through
  // OnTimeIsUp.
  if (!GameInfo || !GameInfo->TimerEnabled || !Timer) return;
  Timer->OnTimeIsUpAction.Subscribe(platform::Bind(this, &BasicGameMode::OnTimeIsUp));
  Timer->OnTimeAddedAction.Subscribe(platform::Bind(this, &BasicGameMode::OnTimeAdded));
  Timer->OnCountdownAction.Subscribe(platform::Bind(this, &BasicGameMode::OnCountdown));
}

// ScoreController must exist before this call. The mode is held by a handle, so the question asked
// after the mode is gone answers false instead of reaching a dead object.
void BasicGameMode::ConnectScore() {
  ScoreController->IsCollectionMode = [self = platform::Handle<BasicGameMode>(this)] {
    return self && self->ModeType() == GameModeType::Origin;
  };
  ScoreController->OnAchievementEarned.Subscribe(
      [](SocialServices::MosaroAchievements achievement) { SceneServices().SendAchievementProgress(achievement, 100.0); });
}

void BasicGameMode::TakeBestScore() {
  if (!ScoreController) return;
  const auto title = GameModesController::Instance().Progress().GetModeTitle(*this);
  // A mode without a stored title starts from a best score of 0.
  ScoreController->SetBestScore(title ? title->BestScore : 0);
}

void BasicGameMode::FindController() {
  // Cleared first, so a scene without the tagged root leaves no controller of an earlier scene
  // behind.
  Controller.Reset();
  if (platform::SceneObject* root = World().FindWithTag(kTilesRootTag)) {
    Controller = root->GetComponent<TilesGroupController>();
  }
  if (!Controller) platform::log::Error("No board controller on an object tagged \"{}\"", kTilesRootTag);
}

void BasicGameMode::Tick() {
  if (Timer) Timer->Tick(World().GetClock());
  if (ScoreController) ScoreController->Tick();
}

// Running out of time counts as a loss, hence the false.
void BasicGameMode::OnTimeIsUp() {
  PlayTimeIsUp();
  RaiseOnGameOver(false);
}

void BasicGameMode::PlayTimeIsUp() {
  if (AudioClips) PlayOnController(AudioClips->TimeIsUpAudioClip.Get());
}

// Plays the sound without ending the game; the result tells the caller whether a rewarded ad is
// ready to be offered.
bool BasicGameMode::AnnounceTimeIsUp() {
  platform::log::Warning("Time is up!");
  PlayTimeIsUp();
  if (SceneServices().RewardedAdsReady()) return true;
  platform::log::Warning("Rewarded isnt ready");
  return false;
}

void BasicGameMode::OnCountdown(int /*seconds*/) {
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->TimerCountdownAudioClip.Get());
}

void BasicGameMode::OnTimeAdded(float seconds, const std::string& /*reason*/) {
  // Only a real gain is heard; zero or a deduction stays silent.
  if (seconds <= 0.0f) return;
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->TimeAnimationLoopClip.Get(), 0.7f);
}

// ---- board controller


void BasicGameMode::ConnectController() {
  // Repeated calls with the same live controller must not subscribe twice, or each request would
  // be handled twice. A different controller first releases the old one's subscriptions.
  if (listened_ == Controller && listened_) return;
  DisconnectController();
  if (!Controller) return;
  // Remembered apart from Controller, which FindController may change: the tokens are valid only
  // on the object they came from.
  listened_ = Controller;
  const platform::Handle<BasicGameMode> handle(this);
  pauseToken_ = Controller->OnGameTimerPauseRequest.Subscribe([handle] {
    if (auto* self = handle.Get()) self->PauseGame(false);
  });
  resumeToken_ = Controller->OnGameTimerResumeRequest.Subscribe([handle] {
    if (auto* self = handle.Get()) self->ResumeGame(false);
  });
  reshuffleToken_ = Controller->OnReshuffleStarted.Subscribe(platform::Bind(this, &BasicGameMode::OnReshuffleStarted));
}

void BasicGameMode::DisconnectController() {
  // A controller already destroyed took its subscriptions with it, so only the handle is left to
  // clear.
  if (TilesGroupController* controller = listened_.Get()) {
    controller->OnGameTimerPauseRequest.Unsubscribe(pauseToken_);
    controller->OnGameTimerResumeRequest.Unsubscribe(resumeToken_);
    controller->OnReshuffleStarted.Unsubscribe(reshuffleToken_);
  }
  listened_.Reset();
}

// Sound only; the pause and resume of the clock arrive as the controller's separate requests.
void BasicGameMode::OnReshuffleStarted() {
  CommonAudioClips* common = AudioClips ? AudioClips->Common.Get() : nullptr;
  if (common) PlayOnController(common->Reshuffle.Get(), 1.0f);
}

}  // namespace Velonti::Mosaro
