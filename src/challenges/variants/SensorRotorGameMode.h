#pragma once
// The sensor rotor variant: the stack turns by itself at a fixed speed and the player's drags
// do not turn it.
#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class SensorRotorGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "SensorRotorGameModeInfo";
  // Degrees per second.
  float Rotation = 10.0f;
  DailyChallengeType Type() const override { return DailyChallengeType::SensorRotor; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
};

class SensorRotorGameMode : public DailyGameMode {
 public:
  explicit SensorRotorGameMode(SensorRotorGameModeInfo& info);
  platform::Handle<SensorRotorGameModeInfo> gameInfo;

  // The daily start, then the board turns at the configuration's speed.
  void StartGame() override;
};

}  // namespace Velonti::Mosaro
