#pragma once
// The one hidden OpenGL context of a benchmark program (none without a display: run the program
// under `xvfb-run -a`).
#include <memory>

#include "platform/backend/sdl/GlContext.h"

namespace bench {

inline platform::GlContext* GlBenchContext() {
  static std::unique_ptr<platform::GlContext> context = platform::GlContext::CreateHidden();
  return context.get();
}

}  // namespace bench
