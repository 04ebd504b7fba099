#pragma once
// The common base of the daily challenge configurations: made at run time from a challenge of
// the month data (MonthChallengesInfo::GetGameInfo), never loaded as content. Each rule variant
// has its own subclass and answers Type().
#include <cstdint>
#include <string>
#include <vector>

#include "challenges/MonthChallengeRecords.h"
#include "modes/BasicGameModeInfo.h"

namespace Velonti::Mosaro {

enum class DailyChallengeType : int32_t {
  ColorTint = 0,
  MixAndMatch = 1,
  PhaseShift = 2,
  SensorRotor = 3,
  SprintMatch = 4,
  Tower = 5,
};

class DailyGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "DailyGameModeInfo";

  DailyGameModeInfo() { TimeInBottle = 60.0f; }

  // Level ids of the challenge's puzzles, in play order.
  std::vector<std::string> LevelsArrangement;
  // Key of the challenge being played.
  std::string ChallengeKey;
  // The challenge's data; its localization keys name the challenge on the result screen.
  ::Velonti::Mosaro::ChallengeData ChallengeData;

  virtual DailyChallengeType Type() const = 0;
  const char* TypeName() const override { return kTypeName; }
};

}  // namespace Velonti::Mosaro
