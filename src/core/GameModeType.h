#pragma once
// The kinds of playable modes. The values are stored with results and analytics: keep them.

namespace Velonti::Mosaro {

enum class GameModeType {
  Dash = 0,            // endless mode
  Origin = 1,          // collection mode
  Relaxation = 2,      // relaxation mode
  DailyChallenge = 3,  // daily challenge modes
  Tutorial = 4,        // guided tutorial
};

// The name of a kind ("Dash", "Origin", ...), for log lines.
constexpr const char* ToString(GameModeType type) {
  switch (type) {
    case GameModeType::Dash: return "Dash";
    case GameModeType::Origin: return "Origin";
    case GameModeType::Relaxation: return "Relaxation";
    case GameModeType::DailyChallenge: return "DailyChallenge";
    case GameModeType::Tutorial: return "Tutorial";
  }
  return "Unknown";
}

}  // namespace Velonti::Mosaro
