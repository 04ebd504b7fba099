#pragma once
// Why a game ended, as reported to analytics.

namespace Velonti::Mosaro::Enums {

enum class GameEndReason {
  Restart = 0,
  TimeIsUp = 1,
  Win = 2,
};

constexpr const char* ToString(GameEndReason reason) {
  switch (reason) {
    case GameEndReason::Restart: return "Restart";
    case GameEndReason::TimeIsUp: return "TimeIsUp";
    case GameEndReason::Win: return "Win";
  }
  return "Unknown";
}

}  // namespace Velonti::Mosaro::Enums
