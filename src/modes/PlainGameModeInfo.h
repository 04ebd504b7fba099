#pragma once
// The configuration of the plain mode: the base rules only (levels by balance grade, then by
// id; the game ends when the clock runs out). It reports the mode kind given by "ModeKind"
// (a GameModeType value, 0 = Dash by default), so the game flow treats it as that kind.
#include "modes/BasicGameModeInfo.h"
#include "core/GameModeType.h"

namespace Velonti::Mosaro {

class PlainGameModeInfo : public BasicGameModeInfo {
 public:
  static constexpr const char* kTypeName = "PlainGameModeInfo";

  GameModeType ModeKind = GameModeType::Dash;

  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
  std::unique_ptr<BasicGameMode> LoadGameMode(std::shared_ptr<BasicModeProgress> modeProgress, platform::SceneGraph& world) override;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
