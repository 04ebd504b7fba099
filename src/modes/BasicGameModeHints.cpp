// The hint: a pair the solver says keeps the board clearable, lit for the player, at a cost of
// seconds in a timed game.
#include <cmath>

#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "modes/BasicGameMode.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameController.h"
#include "modes/GameSceneServices.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

bool BasicGameMode::CanHint() const {
  const TilesGroupController* controller = Controller.Get();
  const TilesGroup* board = Board();
  // Board() is null without a controller or without a board, and either case means no hint.
  if (!controller || !board || board->InteractionBlocked || controller->ReshuffleInProgress) return false;
  const GameController* game = GameController::Instance.Get();
  return !game || !game->GamePaused;
}

bool BasicGameMode::RequestHint() {
  TilesGroupController* controller = Controller.Get();
  TilesGroup* board = Board();
  // CanHint has checked controller and board for null, so both can be dereferenced from here on.
  if (!CanHint()) return false;
  const auto pair = TilesGroupExtension::GetHintPair(*board);
  // Leaving here costs nothing: the clock, the counter and the reports are touched only once a
  // pair is found.
  if (!pair) return false;
  const BasicGameModeInfo* info = GameInfo.Get();
  float cost = 0.0f;
  // A cost of 10 calls AddTime(-10). Zero, negative, infinite or not-a-number costs leave it at 0;
  // without the sign test, -5 would add five seconds.
  if (info && info->TimerEnabled && Timer && std::isfinite(info->HintTimeCost) && info->HintTimeCost > 0.0f) {
    cost = info->HintTimeCost;
    Timer->AddTime(-cost, kHintTimeReason);
  }
  ++HintsUsed;
  platform::log::Info("Hint {} of the game: {} s off the clock", HintsUsed, cost);
  SceneServices().ReportHintUsed(this, cost);
  controller->ShowHint(*pair->first, *pair->second);
  return true;
}

}  // namespace Velonti::Mosaro
