#pragma once
// Window-system events into the engine: keys, mouse, wheel and touch into the input service,
// focus and minimising into the application pause, the close button into a close request.
//
// Positions reach the input service in drawable pixels from the bottom-left corner: on a
// high-density display the window's size (in which the mouse is reported) and its drawable
// size differ, and the mouse is scaled by their ratio. A touch drives the pointer too: the
// finger that goes down while no finger is down becomes the primary one, moves the pointer and
// holds button 0 until it lifts; every finger counts in the touch count. Mouse events the system
// makes up from touches (and touches made up from the mouse) are ignored, so nothing counts twice.
#include <SDL.h>

#include <glm/vec2.hpp>

#include <optional>
#include <set>

namespace platform {

class Engine;

class SdlEventPump {
 public:
  // Asks the system not to turn touches into mouse events nor the mouse into touches; call
  // before the video subsystem starts.
  static void SetTouchHints();

  // Only events of this window count (0: any window).
  void SetWindow(Uint32 windowId) { windowId_ = windowId; }
  // The window's size in its own units and its drawable size in pixels.
  void SetSizes(const glm::ivec2& windowSize, const glm::ivec2& drawableSize);
  const glm::ivec2& DrawableSize() const { return drawable_; }

  // Handles every pending event.
  void Pump(Engine& engine);
  void Handle(const SDL_Event& event, Engine& engine);

  bool CloseRequested() const { return closeRequested_; }
  bool Paused() const { return paused_; }
  // Whether F11 went down since the last call.
  bool TakeFullscreenToggle();

 private:
  bool ForThisWindow(Uint32 windowId) const { return windowId_ == 0 || windowId == windowId_; }
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromTouch(float x, float y) const;
  void SetPaused(Engine& engine, bool paused);
  void HandleWindow(const SDL_WindowEvent& event, Engine& engine);
  void HandleFinger(const SDL_TouchFingerEvent& event, Engine& engine);

  Uint32 windowId_ = 0;
  glm::ivec2 window_{1280, 720};
  glm::ivec2 drawable_{1280, 720};
  std::set<SDL_FingerID> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
  bool closeRequested_ = false;
  bool paused_ = false;
  bool fullscreenToggle_ = false;
};

}  // namespace platform
