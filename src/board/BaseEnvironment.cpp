/*
 * Stores the address of the mode it is given; a later call replaces it.
 */
#include "board/BaseEnvironment.h"

namespace Velonti::Mosaro {

void BaseEnvironment::Init(BasicGameMode& mode) { gameMode = &mode; }

}  // namespace Velonti::Mosaro
