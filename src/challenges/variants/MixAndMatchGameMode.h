#pragma once
// The mix-and-match variant: the board reshuffles itself whenever a speed-bonus window runs
// out, whatever the chain's length.
#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class MixAndMatchGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "MixAndMatchGameModeInfo";
  DailyChallengeType Type() const override { return DailyChallengeType::MixAndMatch; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
};

class MixAndMatchGameMode : public DailyGameMode {
 public:
  explicit MixAndMatchGameMode(MixAndMatchGameModeInfo& info);
  platform::Handle<MixAndMatchGameModeInfo> gameInfo;

  // The daily start, then the score's lost windows reshuffle the board.
  void StartGame() override;

 private:
  void OnSpeedWindowLost(int lostChain);

  const Mosaro::ScoreController* listenedScore_ = nullptr;
};

}  // namespace Velonti::Mosaro
