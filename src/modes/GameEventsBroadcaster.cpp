/*
 * Puts the hub's events into one known state, at construction and on every later reset.
 */
#include "modes/GameEventsBroadcaster.h"

namespace Velonti::Mosaro {

GameEventsBroadcaster::GameEventsBroadcaster() { ClearEvents(); }

void GameEventsBroadcaster::ClearEvents() {
  // A new event must be listed here, or its subscribers survive a reset.
  for (platform::Event<>* event : {&OnInitDone, &OnGameStarted, &OnGamePaused, &OnGameResumed, &OnGameRestarted,
                                   &OnGameEnd, &OnLevelLoaded, &OnLevelBuilt, &OnLevelStarted, &OnLevelPassed}) {
    event->UnsubscribeAll();
    event->Subscribe([] {});
  }
}

}  // namespace Velonti::Mosaro
