#include "core/VelontiExtension.h"

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

platform::RandomGenerator& VelontiExtension::ShuffleGenerator() {
  if (platform::Engine::HasCurrent()) return platform::Engine::Current().Rng().Stream("shuffle");
  // Outside an engine (tools), one clock-seeded generator for the process.
  static platform::RandomService fallback;
  return fallback.Stream("shuffle");
}

}  // namespace Velonti::Mosaro
