/*
 * Passes the game's requests for sound, analytics, ads and social features on to the services that
 * carry them out. No state is kept between calls: each method looks up its service afresh.
 * Analytics, sound and ads requests are dropped when their service is absent, while the social
 * requests go straight to their manager without such a test. GameController starts out with an
 * object of this class and returns to one when it is given null.
 */
#include "modes/GameSceneServices.h"

#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Audio/SoundManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro {

using Analytics::AnalyticsController;
using Audio::SoundManager;

// Each request goes to the service when the scene has one; without it there is nothing to do.

void GameSceneServices::ReportModeInPlay(std::optional<GameModeType> mode) {
  // An empty mode is forwarded like any other value. GameController sends it when it is destroyed,
  // or when no mode could be made.
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->SetModeInPlay(mode);
}

void GameSceneServices::ReportGameStart(const BasicGameModeInfo* /*info*/) {
  // The configuration is not read, so a null one, which GameController passes when none is chosen,
  // makes no difference.
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->GameStart();
}

void GameSceneServices::ReportGameEnd(const BasicGameMode* /*mode*/, Enums::GameEndReason reason) {
  // Only the reason is passed on; the mode may be null.
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->GameEnd(reason);
}

void GameSceneServices::SetBackgroungMusic(const platform::AudioClipPtr& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetBackgroungMusic(clip);
}

void GameSceneServices::PauseSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Pause();
}

void GameSceneServices::UnpauseSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Unpause();
}

void GameSceneServices::DestroyBanner() {
  // HasInstance is asked first because Instance gives a reference here, which cannot express
  // absence the way the null pointers of the analytics and sound services do.
  if (AdsManager::HasInstance()) AdsManager::Instance().DestroyBanner();
}


void GameSceneServices::RequestBanner(const std::string& placement) {
  if (AdsManager::HasInstance()) AdsManager::Instance().RequestBanner(placement);
}

bool GameSceneServices::RewardedAdsReady() const {
  // False means either that no ads manager exists or that no rewarded ad is ready; the caller
  // cannot tell which.
  return AdsManager::HasInstance() && AdsManager::Instance().RewardedAdsReady();
}

void GameSceneServices::ReportRelaxRewardProposed() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->RelaxRewardProposed();
}

void GameSceneServices::ReportRelaxRewardAccepted() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->RelaxRewardAccepted();
}

void GameSceneServices::ReportRelaxRewardDeclined() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->RelaxRewardDeclined();
}

void GameSceneServices::SendAchievementProgress(SocialServices::MosaroAchievements achievement, double progress) {
  SocialServices::SocialPlatformsManager::Instance().SendAchievementProgress(achievement, progress);
}

void GameSceneServices::IncrementAchievementProgress(SocialServices::MosaroAchievements achievement, int steps) {
  SocialServices::SocialPlatformsManager::Instance().IncrementAchievementProgress(achievement, steps);
}

void GameSceneServices::SendLeaderboardScore(SocialServices::MosaroLeaderboars leaderboard, int64_t score) {
  SocialServices::SocialPlatformsManager::Instance().SendLeaderboardScore(leaderboard, score);
}

void GameSceneServices::ReportDailyRewardProposed() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->DailyRewardProposed();
}

void GameSceneServices::ReportDailyRewardAccepted() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->DailyRewardAccepted();
}

void GameSceneServices::ReportHintUsed(const BasicGameMode* mode, float timeCost) {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) {
    // Without a mode the hint is reported as level 0 with 0 hints used. The count is read at the
    // moment of the call, so whether it includes the current hint depends on when the caller
    // raises HintsUsed.
    analytics->HintUsed(mode ? mode->CurrentLevel : 0, mode ? mode->HintsUsed : 0, timeCost);
  }
}

void GameSceneServices::ReportDailyRewardDeclined() {
  if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->DailyRewardDeclined();
}

}  // namespace Velonti::Mosaro
