#pragma once
// The keyboard's physical keys (scancodes, so the game's keys sit in the same place on every
// keyboard layout) to the engine's keys.
#include <SDL.h>

#include "platform/input/Input.h"

namespace platform {

// Key::Unknown for keys the engine has no name for.
Key KeyFromScancode(SDL_Scancode scancode);
// The main scancode of a key (SDL_SCANCODE_UNKNOWN for Key::Unknown and Key::Count).
SDL_Scancode ScancodeFromKey(Key key);

}  // namespace platform
