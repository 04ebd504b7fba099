#pragma once
// Which configuration a challenge's "GameMode" text makes: one registration per text.
//
//   DailyGameModeFactory::Register("TowerMode", [](const MonthChallengesInfo& month, const ChallengeData&) {
//     auto info = std::make_unique<TowerGameModeInfo>();
//     info->Funnel = month.FunnelTemplate;
//     return info;
//   });
//
// The variants register themselves in RegisterDailyGameModes (DailyGameModeFactory.cpp), which
// runs on first use; tests may register kinds of their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "challenges/DailyGameModeInfo.h"

namespace Velonti::Mosaro {

class MonthChallengesInfo;

// The six "GameMode" texts of the month data, in the order of DailyChallengeType's variants.
inline constexpr const char* kDailyGameModes[] = {"ColorMode",   "AutoReshuffleMode", "ColumnsMode",
                                                  "AutoRotateMode", "SpeedChainMode", "TowerMode"};

class DailyGameModeFactory {
 public:
  // Makes a new configuration of the variant and sets its variant-specific fields from the month
  // asset and the challenge data; MonthChallengesInfo::GetGameInfo sets the common ones.
  using Maker = std::function<std::unique_ptr<DailyGameModeInfo>(const MonthChallengesInfo& month, const ChallengeData& data)>;

  // A later registration of the same text replaces the earlier one.
  static void Register(std::string gameMode, Maker maker);
  static bool Has(std::string_view gameMode);
  // The configuration for data.GameMode; throws std::runtime_error("Game mode {0} not
  // implemented!") for a text without a registration.
  static std::unique_ptr<DailyGameModeInfo> Create(const MonthChallengesInfo& month, const ChallengeData& data);
};

// The variants' registrations.
void RegisterDailyGameModes();

}  // namespace Velonti::Mosaro
