#pragma once
// The game scene's event hub: announces the stages of a game to the screens and widgets. Owned
// by the game controller. Every event starts with one do-nothing handler; ClearEvents returns
// each to that state.
#include "platform/scene/Event.h"

namespace Velonti::Mosaro {

class GameEventsBroadcaster {
 public:
  GameEventsBroadcaster();

  platform::Event<> OnInitDone;       // the mode has been made (or none could be)
  platform::Event<> OnGameStarted;    // end of StartGame and ContinueGame
  platform::Event<> OnGamePaused;     // PauseGame, after the mode paused
  platform::Event<> OnGameResumed;    // ResumeGame, after the mode resumed
  platform::Event<> OnGameRestarted;  // RestartGame, after the mode restarted
  platform::Event<> OnGameEnd;        // not raised by the game controller
  platform::Event<> OnLevelLoaded;    // a board was built, before its build animation
  platform::Event<> OnLevelBuilt;     // the build animation ended, before the clock starts
  platform::Event<> OnLevelStarted;   // the board accepts input
  platform::Event<> OnLevelPassed;    // a board was cleared

  void RaiseOnInitDone() { OnInitDone.Invoke(); }
  void RaiseGameStartedEvent() { OnGameStarted.Invoke(); }
  void RaiseOnGamePausedEvent() { OnGamePaused.Invoke(); }
  void RaiseOnGameResumeEvent() { OnGameResumed.Invoke(); }
  void RaiseOnGameRestartedEvent() { OnGameRestarted.Invoke(); }
  void RaiseOnGameEndEvent() { OnGameEnd.Invoke(); }
  void RaiseOnLevelLoaded() { OnLevelLoaded.Invoke(); }
  void RaiseOnLevelBuilt() { OnLevelBuilt.Invoke(); }
  void RaiseOnLevelStarted() { OnLevelStarted.Invoke(); }
  void RaiseOnLevelPassed() { OnLevelPassed.Invoke(); }

  // Every event back to its one do-nothing handler.
  void ClearEvents();
};

}  // namespace Velonti::Mosaro
