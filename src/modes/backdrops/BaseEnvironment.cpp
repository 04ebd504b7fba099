/*
 * Remembers the game mode in a handle; a later Init replaces it.
 */
#include "modes/backdrops/BaseEnvironment.h"

namespace Velonti::Mosaro {

void BaseEnvironment::Init(BasicGameMode& mode) { gameMode = &mode; }

}  // namespace Velonti::Mosaro
