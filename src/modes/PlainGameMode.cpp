/*
 * Reports a plain game's result as a scored record, with no additions.
 */
#include "modes/PlainGameMode.h"

namespace Velonti::Mosaro {

std::shared_ptr<GameOverInfo> PlainGameMode::ExtractGameOverInfo(bool success) {
  auto info = MakeScoredGameOverInfo<ScoredGameOverInfo>(success);
  return info;
}

}  // namespace Velonti::Mosaro
