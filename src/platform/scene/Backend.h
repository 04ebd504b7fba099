#pragma once
// What the frame loop needs of a backend: input polled at the start of a frame, the frame
// drawn after the late per-frame hooks, and whether the window asked to close.
#include <string>

namespace platform {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void PollInput(Engine& engine) = 0;
  virtual void Render(Engine& engine) = 0;
  virtual bool CloseRequested() const = 0;
  // The text the window system shows for the window (nothing without a window).
  virtual void SetTitle(const std::string& /*title*/) {}
};

}  // namespace platform
