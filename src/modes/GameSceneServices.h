#pragma once
// What the game flow asks of the sound, analytics and ads services: the game controller owns
// one of these and the modes reach it through the controller. The built-in one hands each
// request to the scene's SoundManager, AnalyticsController and AdsManager when they exist;
// tests give the controller one that records.
#include <optional>
#include <string>

#include "core/GameEndReason.h"
#include "core/GameModeType.h"
#include "platform/audio/Audio.h"
#include "services/SocialServices/MosaroAchievements.h"

namespace Velonti::Mosaro {

class BasicGameMode;
class BasicGameModeInfo;

class GameSceneServices {
 public:
  virtual ~GameSceneServices() = default;

  // Analytics: the kind of the mode in play (none: no game is in play).
  virtual void ReportModeInPlay(std::optional<GameModeType> mode);
  // Analytics: a game starts (new or continued) with a configuration.
  virtual void ReportGameStart(const BasicGameModeInfo* info);
  // Analytics: a game ends, with the mode that ran it (may be none).
  virtual void ReportGameEnd(const BasicGameMode* mode, Enums::GameEndReason reason);
  // Sound manager: the music of the mode.
  virtual void SetBackgroungMusic(const platform::AudioClipPtr& clip);
  // Sound manager: pause or unpause every sound (a pause by the player, a game over).
  virtual void PauseSound();
  virtual void UnpauseSound();
  // Ads: the banner of the game screen goes away.
  virtual void DestroyBanner();
  // Ads: a banner for a placement (AdUnitIDs) at the top of the game screen.
  virtual void RequestBanner(const std::string& placement);
  // Ads: a rewarded video is ready to be offered.
  virtual bool RewardedAdsReady() const;
  // Analytics: the relaxation mode's offer of special tiles for a rewarded video.
  virtual void ReportRelaxRewardProposed();
  virtual void ReportRelaxRewardAccepted();
  virtual void ReportRelaxRewardDeclined();
  // Games service: an achievement's progress (percent), steps of a stepped achievement, a
  // leaderboard score.
  virtual void SendAchievementProgress(SocialServices::MosaroAchievements achievement, double progress);
  virtual void IncrementAchievementProgress(SocialServices::MosaroAchievements achievement, int steps);
  virtual void SendLeaderboardScore(SocialServices::MosaroLeaderboars leaderboard, int64_t score);
  // Analytics: the daily challenges' offer of extra time for a rewarded video.
  virtual void ReportDailyRewardProposed();
  virtual void ReportDailyRewardAccepted();
  virtual void ReportDailyRewardDeclined();
  // Analytics: the player took a hint, with the seconds it took off the clock.
  virtual void ReportHintUsed(const BasicGameMode* mode, float timeCost);
};

}  // namespace Velonti::Mosaro
