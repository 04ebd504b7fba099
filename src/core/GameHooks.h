#pragma once
// The questions the rules ask of the game around them, gathered in one struct per engine: is the
// game paused (the board's input lets only the back key and Tab through), is the consent screen
// shown (the back key waits), which clock runs the mode in play (time tiles count down on it),
// and which day it is (the main menu's daily challenges). An empty hook answers: not paused, no
// consent screen, no clock, the local calendar. (Where the tutorial's end leads is a screen's
// question: UI::TutorialHooks, beside the tutorial overlay.)
//
// The game controller fills the game's hooks when it is made and empties them when it goes; the
// autoplay bot and the tests replace a hook in the open:
//
//   GameHooks& hooks = GameHooks::Of(engine.World());
//   hooks.Today = [] { return std::chrono::year_month_day{...}; };
//
// The struct belongs to the engine's scene graph: it goes with the engine, nothing is shared
// between two engines.
#include <chrono>
#include <functional>

#include "core/GameTimer.h"
#include "platform/scene/SceneGraph.h"

namespace Velonti::Mosaro {

struct GameHooks {
  std::function<bool()> GamePaused;
  std::function<bool()> ConsentScreenShown;
  std::function<GameTimer*()> ModeClock;
  std::function<std::chrono::year_month_day()> Today;

  static GameHooks& Of(platform::SceneGraph& world) { return world.Owned<GameHooks>(); }
};

}  // namespace Velonti::Mosaro
