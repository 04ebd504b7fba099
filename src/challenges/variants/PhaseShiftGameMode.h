#pragma once
// The phase shift variant: after every match each column of tiles slides one tile up or down
// (whichever way it can, at random when both), and the board never reshuffles: when a shift
// leaves no possible pair another shift follows.
#include <glm/vec3.hpp>

#include <map>
#include <utility>
#include <vector>

#include "challenges/DailyGameMode.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class PhaseShiftGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "PhaseShiftGameModeInfo";
  DailyChallengeType Type() const override { return DailyChallengeType::PhaseShift; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
};

class PhaseShiftGameMode : public DailyGameMode {
 public:
  // The lowest bottom and the highest top a column may reach.
  static constexpr float kLowestBottom = -3.0f;
  static constexpr float kHighestTop = 4.0f;
  // The share of the remaining way a tile covers per second.
  static constexpr float kShiftSpeed = 10.0f;
  static constexpr const char* kDirectionStream = "daily.phaseShift";

  explicit PhaseShiftGameMode(PhaseShiftGameModeInfo& info);
  platform::Handle<PhaseShiftGameModeInfo> gameInfo;

  // -1 down, +1 up, 0 neither, from the column's top edge and bottom edge; both ways: a draw.
  static int Direction(float upperTop, float lowerBottom, bool drawUp);
  bool ShiftRunning() const { return shift_.IsRunning(); }
  // Shifts started since the mode was made.
  int ShiftsStarted() const { return shiftsStarted_; }

  platform::Routine LoadLevel(float delay, bool fromSave) override;
  void OnLevelStarted() override;
  void ResetGame() override;
  void OnTilesMatched(const TilesMatchInfo& matchInfo) override;
  void OnTimeIsUp() override;
  // Finishes a running shift at once and starts the next one.
  void ShiftColumns();

 private:
  platform::Routine ShiftRoutine();
  void FinishShift();

  std::vector<std::pair<platform::ObjectHandle, glm::vec3>> animations_;
  bool animationEnabled_ = false;
  std::map<std::pair<float, float>, std::vector<platform::ObjectHandle>> columns_;
  platform::RoutineHandle shift_;
  int shiftsStarted_ = 0;
};

}  // namespace Velonti::Mosaro
