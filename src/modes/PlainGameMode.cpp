#include "modes/PlainGameMode.h"

namespace Velonti::Mosaro {

std::shared_ptr<GameOverInfo> PlainGameMode::ExtractGameOverInfo(bool success) {
  auto info = std::make_shared<ScoredGameOverInfo>(success);
  if (ScoreController) {
    info->Score = ScoreController->Score();
    info->HighScore = ScoreController->HighestScore();
    info->BestScore = ScoreController->BestScore();
  }
  return info;
}

}  // namespace Velonti::Mosaro
