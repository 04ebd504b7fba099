#pragma once
// The result record of a daily challenge game: what the daily result screen shows.
#include <string>

#include "challenges/DailyGameModeInfo.h"
#include "modes/GameOverInfo.h"

namespace Velonti::Mosaro {

class DailyGameOverInfo : public GameOverInfo {
 public:
  using GameOverInfo::GameOverInfo;

  std::string ChallengeNameLocalizationKey;  // the challenge data's challengeNameText
  std::string GoalLocalizationKey;           // the challenge data's goalContentText
  DailyChallengeType Type = DailyChallengeType::ColorTint;
  float TimeLimit = 0.0f;  // seconds; 0 or less for an untimed challenge
  int TotalLevels = 0;     // entries of the arrangement
  std::string ChallengeKey;
  int TargetSpeedBonus = 0;  // the chain to reach (sprint only)
};

}  // namespace Velonti::Mosaro
