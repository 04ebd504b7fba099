#pragma once
// The headless backend: no window, no sound. It keeps whatever state the services hold and draws
// nothing; tests, bots and benchmarks run on it.
#include "platform/scene/Backend.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  void PollInput(Engine&) override {}
  void Render(Engine&) override { ++renderedFrames_; }
  bool CloseRequested() const override { return false; }
  unsigned long RenderedFrames() const { return renderedFrames_; }

 private:
  unsigned long renderedFrames_ = 0;
};

}  // namespace platform
