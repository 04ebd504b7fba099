#pragma once
// The result records a mode hands to the game-over screen. Plain data; the mode kinds fill them.
#include <string>

namespace Velonti::Mosaro {

class GameOverInfo {
 public:
  GameOverInfo() = default;
  explicit GameOverInfo(bool success) : IsSuccess(success) {}
  virtual ~GameOverInfo() = default;

  bool IsSuccess = false;  // the game was won
  int HintsUsed = 0;       // hints the player took
};

class ScoredGameOverInfo : public GameOverInfo {
 public:
  using GameOverInfo::GameOverInfo;

  int Score = 0;
  int HighScore = 0;  // most points of one match
  int BestScore = 0;  // the mode's best score before this game
};

// Collection mode.
class OriginGameOverInfo : public ScoredGameOverInfo {
 public:
  using ScoredGameOverInfo::ScoredGameOverInfo;

  int PuzzlesClearedCount = 0;
  int PuzzlesTotalCount = 0;
  std::string CollectionName;
  float TimeLeft = 0.0f;  // seconds
  int StarsCount = 0;
};

// Endless mode.
class DashGameOverInfo : public ScoredGameOverInfo {
 public:
  using ScoredGameOverInfo::ScoredGameOverInfo;

  int LevelsPassed = 0;
  float TotalSurvivalTime = 0.0f;  // seconds
  int SpeedBonusChain = 0;
  int MultiMatchChain = 0;
};

// Relaxation mode.
class RelaxationGameOverInfo : public ScoredGameOverInfo {
 public:
  using ScoredGameOverInfo::ScoredGameOverInfo;
};

}  // namespace Velonti::Mosaro
