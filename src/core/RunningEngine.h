#pragma once
// The engine of the running game, for the application-wide entry points that have no object of
// their own to ask: ServiceSingleton::Instance(), the games-service manager, the localization
// manager's lookup, the quality presets, the progress store and the services' questions about
// the player's stored answers. One game runs per process, so these are rightly process-wide.
//
// This is the one place above the engine layer that reads the current engine. Whatever lives in
// a world asks that world (Object().Graph().OwnerEngine(), a mode's World()), and a function
// whose callers have an engine takes it (or its preferences, clock, random stream) as a
// parameter: do not add callers of this for those.
namespace platform {
class Engine;
}

namespace Velonti::Mosaro {

// Throws std::logic_error("No engine is running") when there is none.
platform::Engine& RunningEngine();
bool HasRunningEngine();

}  // namespace Velonti::Mosaro
