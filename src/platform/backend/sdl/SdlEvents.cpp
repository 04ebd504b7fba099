/*
 * Drains the SDL event queue and turns events into calls on the engine's input service, pause
 * notifications, or flags the owner reads afterwards. Pump feeds Handle, which passes window and
 * finger events on to their own helpers. Mouse and touch positions depend on the sizes last given
 * to SetSizes, so these must be current before events are pumped. A close request stays set once
 * raised, while reading the F11 toggle clears it.
 */
#include "platform/backend/sdl/SdlEvents.h"

#include "platform/backend/sdl/SdlKeys.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

// The engine's buttons: 0 primary, 1 secondary, 2 middle.
int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void SdlEventPump::SetTouchHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlEventPump::SetSizes(const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
  // Both sizes are kept at 1 or more, so FromWindow never divides by zero when a size of 0 is
  // reported.
  window_ = glm::max(windowSize, glm::ivec2(1));
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

// SDL counts y down from the top, so it is scaled and then taken from the height: with a 1280x720
// window and a 2560x1440 drawable, (100, 50) becomes (200, 1340).
glm::vec2 SdlEventPump::FromWindow(float x, float y) const {
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {x * scale.x, static_cast<float>(drawable_.y) - y * scale.y};
}

// Touch positions arrive as fractions of the window, so only the drawable size matters: (0.25,
// 0.25) at 1280x720 gives (320, 540).
glm::vec2 SdlEventPump::FromTouch(float x, float y) const {
  return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
}

void SdlEventPump::Pump(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, engine);
}

bool SdlEventPump::TakeFullscreenToggle() {
  const bool toggle = fullscreenToggle_;
  fullscreenToggle_ = false;
  return toggle;
}

void SdlEventPump::SetPaused(Engine& engine, bool paused) {
  // Minimising can bring both a focus loss and a minimise event; the engine is told only when the
  // state changes.
  if (paused_ == paused) return;
  paused_ = paused;
  engine.NotifyApplicationPause(paused);
}

void SdlEventPump::Handle(const SDL_Event& event, Engine& engine) {
  InputService& input = engine.Input();
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (ForThisWindow(event.window.windowID)) HandleWindow(event.window, engine);
      break;
    case SDL_KEYDOWN:
      if (!ForThisWindow(event.key.windowID)) break;
      // Repeats are skipped here, or holding F11 would keep asking for another switch.
      if (event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) fullscreenToggle_ = true;
      input.PressKey(KeyFromScancode(event.key.keysym.scancode));
      break;
    case SDL_KEYUP:
      if (ForThisWindow(event.key.windowID)) input.ReleaseKey(KeyFromScancode(event.key.keysym.scancode));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !ForThisWindow(event.motion.windowID)) break;
      input.MovePointer(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || !ForThisWindow(event.button.windowID)) break;
      const int button = ButtonIndex(event.button.button);
      if (button < 0) break;
      // The pointer moves first, so the press or release happens at the event's own position.
      input.MovePointer(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PressButton(button);
      } else {
        input.ReleaseButton(button);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || !ForThisWindow(event.wheel.windowID)) break;
      float delta = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      input.Scroll(delta);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) HandleFinger(event.tfinger, engine);
      break;
    default:
      break;
  }
}

void SdlEventPump::HandleWindow(const SDL_WindowEvent& event, Engine& engine) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(engine, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(engine, false);
      break;
    default:
      break;
  }
}

void SdlEventPump::HandleFinger(const SDL_TouchFingerEvent& event, Engine& engine) {
  InputService& input = engine.Input();
  const SDL_FingerID finger = event.fingerId;
  if (event.type == SDL_FINGERDOWN) {
    // Tested before the insert, since afterwards the set is never empty. If the primary finger
    // lifts while another stays down, no finger takes over until all have lifted and a new one
    // lands.
    if (fingers_.empty() && !primaryFinger_) primaryFinger_ = finger;
    fingers_.insert(finger);
  } else if (event.type == SDL_FINGERUP) {
    fingers_.erase(finger);
  }
  input.SetTouchCount(static_cast<int>(fingers_.size()));
  // An empty primaryFinger_ also compares unequal, so without a primary finger only the touch
  // count changes.
  if (primaryFinger_ != finger) return;
  input.MovePointer(FromTouch(event.x, event.y));
  if (event.type == SDL_FINGERDOWN) {
    input.PressButton(0);
  } else if (event.type == SDL_FINGERUP) {
    input.ReleaseButton(0);
    primaryFinger_.reset();
  }
}

}  // namespace platform
