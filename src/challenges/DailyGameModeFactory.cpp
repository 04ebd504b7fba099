#include "challenges/DailyGameModeFactory.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

namespace Velonti::Mosaro {

namespace {
std::map<std::string, DailyGameModeFactory::Maker, std::less<>>& Makers() {
  static std::map<std::string, DailyGameModeFactory::Maker, std::less<>> makers;
  static bool filled = false;
  if (!filled) {
    filled = true;
    RegisterDailyGameModes();
  }
  return makers;
}
}  // namespace

void RegisterDailyGameModes() {
  // One DailyGameModeFactory::Register per "GameMode" text of kDailyGameModes, as the variants'
  // configurations come into the game.
}

void DailyGameModeFactory::Register(std::string gameMode, Maker maker) { Makers()[std::move(gameMode)] = std::move(maker); }

bool DailyGameModeFactory::Has(std::string_view gameMode) {
  const auto& makers = Makers();
  return makers.find(gameMode) != makers.end();
}

std::unique_ptr<DailyGameModeInfo> DailyGameModeFactory::Create(const MonthChallengesInfo& month, const ChallengeData& data) {
  const auto& makers = Makers();
  const auto it = makers.find(data.GameMode);
  std::unique_ptr<DailyGameModeInfo> info;
  if (it != makers.end() && it->second) info = it->second(month, data);
  if (!info) throw std::runtime_error(fmt::format("Game mode {} not implemented!", data.GameMode));
  return info;
}

}  // namespace Velonti::Mosaro
