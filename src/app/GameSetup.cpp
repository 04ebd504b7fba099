#include "app/GameSetup.h"

#include "core/ObjectPooler.h"

namespace Velonti::Mosaro::App {

void SetUpGame(platform::Engine& /*engine*/) {}

void TearDownGame(platform::Engine& /*engine*/) {
  // Pools hold handles into the scenes that are about to go.
  ObjectPooler::Clear();
}

}  // namespace Velonti::Mosaro::App
