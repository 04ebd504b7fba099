/*
 * Keeps one table from a challenge's "GameMode" text to the function that makes its configuration.
 * Register, Has and Create reach the table through Makers(), which fills it with the built-in
 * entries on first use, so the order in which callers start up does not matter. Create runs the
 * maker it finds and hands the new configuration to its caller.
 */
#include "challenges/DailyGameModeFactory.h"

#include <fmt/format.h>

#include <map>

#include "challenges/MonthChallengesInfo.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/MixAndMatchGameMode.h"
#include "challenges/variants/PhaseShiftGameMode.h"
#include "challenges/variants/SensorRotorGameMode.h"
#include "challenges/variants/SprintMatchGameMode.h"
#include "challenges/variants/TowerGameMode.h"
#include <stdexcept>

namespace Velonti::Mosaro {

namespace {
std::map<std::string, DailyGameModeFactory::Maker, std::less<>>& Makers() {
  // The transparent comparison std::less<> lets Has search with a string_view without building a
  // std::string first.
  static std::map<std::string, DailyGameModeFactory::Maker, std::less<>> makers;
  static bool filled = false;
  if (!filled) {
    // Set before the call because each Register inside RegisterDailyGameModes comes back to
    // Makers(); with the flag still false that would recurse without end.
    filled = true;
    RegisterDailyGameModes();
  }
  return makers;
}
}  // namespace

// Makers() runs this on first use. Another call would put the built-in makers back over
// replacements registered for the same texts.
void RegisterDailyGameModes() {
  DailyGameModeFactory::Register("ColorMode", [](const MonthChallengesInfo& month, const ChallengeData&) {
    auto info = std::make_unique<ColorTintGameModeInfo>();
    info->StyleSetPath = month.defaultStyleSetColorTintPath;
    return info;
  });
  DailyGameModeFactory::Register("AutoReshuffleMode", [](const MonthChallengesInfo&, const ChallengeData&) {
    return std::make_unique<MixAndMatchGameModeInfo>();
  });
  DailyGameModeFactory::Register("ColumnsMode", [](const MonthChallengesInfo&, const ChallengeData&) {
    return std::make_unique<PhaseShiftGameModeInfo>();
  });
  DailyGameModeFactory::Register("AutoRotateMode", [](const MonthChallengesInfo&, const ChallengeData&) {
    return std::make_unique<SensorRotorGameModeInfo>();
  });
  DailyGameModeFactory::Register("SpeedChainMode", [](const MonthChallengesInfo&, const ChallengeData& data) {
    auto info = std::make_unique<SprintMatchGameModeInfo>();
    info->GoalSpeedBonus = data.chainSize;
    return info;
  });
  DailyGameModeFactory::Register("TowerMode", [](const MonthChallengesInfo& month, const ChallengeData&) {
    auto info = std::make_unique<TowerGameModeInfo>();
    info->Funnel = month.FunnelTemplate;
    return info;
  });
}

// Makers() has put the built-in entries in place before the assignment, so a maker registered from
// elsewhere for "TowerMode" wins even when it is the first call.
void DailyGameModeFactory::Register(std::string gameMode, Maker maker) { Makers()[std::move(gameMode)] = std::move(maker); }

bool DailyGameModeFactory::Has(std::string_view gameMode) {
  const auto& makers = Makers();
  return makers.find(gameMode) != makers.end();
}

std::unique_ptr<DailyGameModeInfo> DailyGameModeFactory::Create(const MonthChallengesInfo& month, const ChallengeData& data) {
  const auto& makers = Makers();
  const auto it = makers.find(data.GameMode);
  std::unique_ptr<DailyGameModeInfo> info;
  // Calling an empty std::function would throw std::bad_function_call. The test sends an empty
  // maker, like one that returns null, to the "not implemented" error below.
  if (it != makers.end() && it->second) info = it->second(month, data);
  if (!info) throw std::runtime_error(fmt::format("Game mode {} not implemented!", data.GameMode));
  return info;
}

}  // namespace Velonti::Mosaro
