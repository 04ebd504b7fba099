/*
 * Keeps one frame's input state: what is held, what changed since the frame began, and actions
 * scripted for later frames. A press or release raises its one-frame edge flag only when the held
 * state really flips. BeginFrame has to come before the frame's presses and RunScripted, because
 * it wipes the edges they set. Scripted actions use the same feeding calls as a backend, so
 * readers see no difference.
 */
#include "platform/input/Input.h"

#include <string>

namespace platform {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum. The assertion below
// checks the count, not the order.
constexpr std::string_view kNames[] = {
    "Unknown", "Escape", "Tab", "Enter", "Space", "Backspace", "Delete", "Insert", "Left", "Right", "Up", "Down",
    "Home", "End", "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "A", "B", "C", "D", "E",
    "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon",
    "Apostrophe", "LeftBracket", "RightBracket", "Backslash", "Backquote"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

}  // namespace

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < std::size(kNames) ? kNames[i] : kNames[0];
}

void InputService::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  wheel_ = 0.0f;
}

void InputService::PressKey(Key key) {
  // A repeated press of a held key is dropped, so it raises no second down edge.
  if (key == Key::Unknown || keys_[Index(key)]) return;
  keys_[Index(key)] = true;
  down_[Index(key)] = true;
}

void InputService::ReleaseKey(Key key) {
  if (key == Key::Unknown || !keys_[Index(key)]) return;
  keys_[Index(key)] = false;
  up_[Index(key)] = true;
}

void InputService::PressButton(int button) {
  if (!Valid(button) || buttons_[button]) return;
  buttons_[button] = true;
  buttonsDown_[button] = true;
}

void InputService::ReleaseButton(int button) {
  if (!Valid(button) || !buttons_[button]) return;
  buttons_[button] = false;
  buttonsUp_[button] = true;
}

void InputService::Schedule(uint64_t frame, std::function<void(InputService&)> action) {
  script_.emplace(frame, std::move(action));
}

void InputService::ScheduleClick(uint64_t frame, const glm::vec2& at, uint64_t releaseAfterFrames) {
  Schedule(frame, [at](InputService& input) {
    input.MovePointer(at);
    input.PressButton(0);
  });
  Schedule(frame + releaseAfterFrames, [](InputService& input) { input.ReleaseButton(0); });
}

void InputService::ScheduleKey(uint64_t frame, Key key, uint64_t releaseAfterFrames) {
  Schedule(frame, [key](InputService& input) { input.PressKey(key); });
  Schedule(frame + releaseAfterFrames, [key](InputService& input) { input.ReleaseKey(key); });
}

void InputService::RunScripted(uint64_t frame) {
  // Earlier frames count as due too: an action for frame 5 still runs if the next call passes 7.
  while (!script_.empty() && script_.begin()->first <= frame) {
    // The entry leaves the map before it runs, so the action may schedule more; one due by this
    // frame runs in this same loop.
    auto action = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    action(*this);
  }
}

}  // namespace platform
