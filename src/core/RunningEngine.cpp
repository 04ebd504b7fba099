/*
 * Forwards both questions to the platform's engine class and keeps no state.
 */
#include "core/RunningEngine.h"

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

platform::Engine& RunningEngine() { return platform::Engine::Current(); }

bool HasRunningEngine() { return platform::Engine::HasCurrent(); }

}  // namespace Velonti::Mosaro
