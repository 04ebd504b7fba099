#pragma once
// The window backend: a resizable, high-density aware window with an OpenGL 3.3 core context,
// its events fed to the engine at the start of each frame and the frame drawn and shown at the
// end. F11 switches between a window and the full screen; the choice is kept in the
// preferences under "Fullscreen" (0 or 1) and applied when the first frame starts. The window
// carries the application's class and icon, so desktops show it as the installed game.
#include <SDL.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlEvents.h"
#include "platform/backend/sdl/SdlFactory.h"
#include "platform/scene/Backend.h"

namespace platform {

class GlRenderer;

class SdlBackend final : public Backend {
 public:
  enum class SwapMode { Adaptive, Synchronised, Immediate };

  // Opens the window (hidden until the first frame) and its context; throws
  // std::runtime_error with the window system's message when it cannot.
  explicit SdlBackend(const SdlOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void PollInput(Engine& engine) override;
  void Render(Engine& engine) override;
  bool CloseRequested() const override { return events_.CloseRequested(); }
  void SetTitle(const std::string& title) override;

  bool IsFullscreen() const { return fullscreen_; }
  // Switches the full screen on or off and keeps the choice in the preferences.
  void SetFullscreen(Engine& engine, bool fullscreen);
  glm::ivec2 DrawableSize() const { return events_.DrawableSize(); }
  SwapMode Swap() const { return swap_; }
  SDL_Window* Window() const { return window_; }
  // The scene renderer drawing into the window (for screenshots of the last frame).
  GlRenderer& Renderer() { return *renderer_; }
  SdlEventPump& Events() { return events_; }

 private:
  void ApplyFullscreen(bool fullscreen);
  void UpdateSizes(Engine& engine);
  void Throttle();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  SdlEventPump events_;
  SwapMode swap_ = SwapMode::Immediate;
  bool fullscreen_ = false;
  bool shown_ = false;
  uint64_t lastFrameEnd_ = 0;
};

}  // namespace platform
