#pragma once
// The plain mode: the framework's own rules and nothing more. Its result is a scored record.
#include "modes/BasicGameMode.h"
#include "modes/PlainGameModeInfo.h"

namespace Velonti::Mosaro {

class PlainGameMode : public BasicGameMode {
 public:
  explicit PlainGameMode(PlainGameModeInfo& info) : BasicGameMode(info), kind_(info.ModeKind) {}

  GameModeType ModeType() const override { return kind_; }
  // Score, highest single award and the best score before this game.
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;

 private:
  GameModeType kind_;
};

}  // namespace Velonti::Mosaro
