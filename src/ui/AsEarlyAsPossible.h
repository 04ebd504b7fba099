#pragma once
// The one-time start actions of a run, in order: the graphics quality (the stored level, or the
// one recommended for the machine), the games service's start (login streak), the push
// notifications service. The loading screen runs them when it is made; a tool that opens a
// scene directly calls onApplicationStart itself. They run once per engine: a later call for
// the same engine does nothing, a new engine (a new run) runs them again.
namespace Velonti::Mosaro::UI {

class AsEarlyAsPossible {
 public:
  AsEarlyAsPossible() = delete;

  // Runs the start actions unless they already ran for the current engine.
  static void onApplicationStart();
  // Whether they ran for the current engine.
  static bool HasStarted();
  // Forgets that they ran (the next call runs them again).
  static void Reset();
};

}  // namespace Velonti::Mosaro::UI
