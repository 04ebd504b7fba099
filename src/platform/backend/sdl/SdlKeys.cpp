/*
 * Translates between SDL scancodes and the engine's keys in both directions from one main table.
 * KeyFromScancode reads an array indexed by scancode, built from that table and its aliases on
 * first use; ScancodeFromKey indexes the table directly by the key's value. That direct indexing
 * works only because compile-time checks hold the table to the length and order of the Key
 * enumeration.
 */
#include "platform/backend/sdl/SdlKeys.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Every key of the engine with its main scancode, in the order of the Key enumeration.
constexpr std::pair<Key, SDL_Scancode> kKeys[] = {
    {Key::Escape, SDL_SCANCODE_ESCAPE},
    {Key::Tab, SDL_SCANCODE_TAB},
    {Key::Enter, SDL_SCANCODE_RETURN},
    {Key::Space, SDL_SCANCODE_SPACE},
    {Key::Backspace, SDL_SCANCODE_BACKSPACE},
    {Key::Delete, SDL_SCANCODE_DELETE},
    {Key::Insert, SDL_SCANCODE_INSERT},
    {Key::Left, SDL_SCANCODE_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT},
    {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Home, SDL_SCANCODE_HOME},
    {Key::End, SDL_SCANCODE_END},
    {Key::PageUp, SDL_SCANCODE_PAGEUP},
    {Key::PageDown, SDL_SCANCODE_PAGEDOWN},
    {Key::LeftShift, SDL_SCANCODE_LSHIFT},
    {Key::RightShift, SDL_SCANCODE_RSHIFT},
    {Key::LeftControl, SDL_SCANCODE_LCTRL},
    {Key::RightControl, SDL_SCANCODE_RCTRL},
    {Key::LeftAlt, SDL_SCANCODE_LALT},
    {Key::RightAlt, SDL_SCANCODE_RALT},
    {Key::F1, SDL_SCANCODE_F1},
    {Key::F2, SDL_SCANCODE_F2},
    {Key::F3, SDL_SCANCODE_F3},
    {Key::F4, SDL_SCANCODE_F4},
    {Key::F5, SDL_SCANCODE_F5},
    {Key::F6, SDL_SCANCODE_F6},
    {Key::F7, SDL_SCANCODE_F7},
    {Key::F8, SDL_SCANCODE_F8},
    {Key::F9, SDL_SCANCODE_F9},
    {Key::F10, SDL_SCANCODE_F10},
    {Key::F11, SDL_SCANCODE_F11},
    {Key::F12, SDL_SCANCODE_F12},
    {Key::A, SDL_SCANCODE_A},
    {Key::B, SDL_SCANCODE_B},
    {Key::C, SDL_SCANCODE_C},
    {Key::D, SDL_SCANCODE_D},
    {Key::E, SDL_SCANCODE_E},
    {Key::F, SDL_SCANCODE_F},
    {Key::G, SDL_SCANCODE_G},
    {Key::H, SDL_SCANCODE_H},
    {Key::I, SDL_SCANCODE_I},
    {Key::J, SDL_SCANCODE_J},
    {Key::K, SDL_SCANCODE_K},
    {Key::L, SDL_SCANCODE_L},
    {Key::M, SDL_SCANCODE_M},
    {Key::N, SDL_SCANCODE_N},
    {Key::O, SDL_SCANCODE_O},
    {Key::P, SDL_SCANCODE_P},
    {Key::Q, SDL_SCANCODE_Q},
    {Key::R, SDL_SCANCODE_R},
    {Key::S, SDL_SCANCODE_S},
    {Key::T, SDL_SCANCODE_T},
    {Key::U, SDL_SCANCODE_U},
    {Key::V, SDL_SCANCODE_V},
    {Key::W, SDL_SCANCODE_W},
    {Key::X, SDL_SCANCODE_X},
    {Key::Y, SDL_SCANCODE_Y},
    {Key::Z, SDL_SCANCODE_Z},
    {Key::Num0, SDL_SCANCODE_0},
    {Key::Num1, SDL_SCANCODE_1},
    {Key::Num2, SDL_SCANCODE_2},
    {Key::Num3, SDL_SCANCODE_3},
    {Key::Num4, SDL_SCANCODE_4},
    {Key::Num5, SDL_SCANCODE_5},
    {Key::Num6, SDL_SCANCODE_6},
    {Key::Num7, SDL_SCANCODE_7},
    {Key::Num8, SDL_SCANCODE_8},
    {Key::Num9, SDL_SCANCODE_9},
    {Key::Minus, SDL_SCANCODE_MINUS},
    {Key::Equals, SDL_SCANCODE_EQUALS},
    {Key::Comma, SDL_SCANCODE_COMMA},
    {Key::Period, SDL_SCANCODE_PERIOD},
    {Key::Slash, SDL_SCANCODE_SLASH},
    {Key::Semicolon, SDL_SCANCODE_SEMICOLON},
    {Key::Apostrophe, SDL_SCANCODE_APOSTROPHE},
    {Key::LeftBracket, SDL_SCANCODE_LEFTBRACKET},
    {Key::RightBracket, SDL_SCANCODE_RIGHTBRACKET},
    {Key::Backslash, SDL_SCANCODE_BACKSLASH},
    {Key::Backquote, SDL_SCANCODE_GRAVE},
};
// One is taken off Key::Count because the value 0 has no row; a key added to the enumeration
// without a row here stops the build.
static_assert(std::size(kKeys) == static_cast<size_t>(Key::Count) - 1, "every key needs a scancode");

// The length check alone would miss two swapped rows, so row i must hold the key with value i + 1:
// Key::Escape in row 0 must be 1, Key::Tab in row 1 must be 2.
constexpr bool InEnumerationOrder() {
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (static_cast<size_t>(kKeys[i].first) != i + 1) return false;
  }
  return true;
}
static_assert(InEnumerationOrder(), "the table follows the Key enumeration");

// Second scancodes for the same key: the keypad's Enter and the key some keyboards have left of
// Z in place of the backslash key.
constexpr std::pair<SDL_Scancode, Key> kAliases[] = {
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_NONUSBACKSLASH, Key::Backslash},
    {SDL_SCANCODE_NONUSHASH, Key::Backslash},
};

std::array<Key, SDL_NUM_SCANCODES> BuildLookup() {
  std::array<Key, SDL_NUM_SCANCODES> lookup{};
  // Scancodes named in neither table keep this value.
  lookup.fill(Key::Unknown);
  for (const auto& [key, scancode] : kKeys) lookup[scancode] = key;
  // Aliases are added in this direction only, so the keypad's Enter reads as Key::Enter, while
  // ScancodeFromKey(Key::Enter) still gives SDL_SCANCODE_RETURN.
  for (const auto& [scancode, key] : kAliases) lookup[scancode] = key;
  return lookup;
}

}  // namespace

Key KeyFromScancode(SDL_Scancode scancode) {
  // Built once, on the first call; later calls only read the array.
  static const std::array<Key, SDL_NUM_SCANCODES> lookup = BuildLookup();
  const auto index = static_cast<int>(scancode);
  // A value outside the array would read past its ends, so it is answered as an unknown key.
  if (index < 0 || index >= SDL_NUM_SCANCODES) return Key::Unknown;
  return lookup[static_cast<size_t>(index)];
}

SDL_Scancode ScancodeFromKey(Key key) {
  const auto index = static_cast<size_t>(key);
  // Key::Unknown must be caught because index - 1 would wrap around for the value 0. The last
  // key's index equals the table's size and passes; Key::Count is one more and is refused.
  if (key == Key::Unknown || index > std::size(kKeys)) return SDL_SCANCODE_UNKNOWN;
  return kKeys[index - 1].second;
}

}  // namespace platform
