#pragma once
// The input service: keys, the pointer (position and buttons: down this frame, held, up this
// frame), the mouse wheel, the touch count and the screen size. A backend feeds it at the start
// of each frame; the headless backend plays scripted input instead ("press at this screen point
// in frame N"). Screen points are pixels from the bottom-left corner.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace platform {

enum class Key : int {
  Unknown = 0,
  Escape, Tab, Enter, Space, Backspace, Delete, Insert,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Minus, Equals, Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Backslash, Backquote,
  Count
};

// "Escape", "A", "F11", "Left", ...; Unknown for other names.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class InputService {
 public:
  static constexpr int kButtons = 3;

  // Reading.
  bool GetKey(Key key) const { return keys_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  glm::vec2 PointerPosition() const { return pointer_; }
  bool GetPointerButton(int button = 0) const { return Valid(button) && buttons_[button]; }
  bool GetPointerButtonDown(int button = 0) const { return Valid(button) && buttonsDown_[button]; }
  bool GetPointerButtonUp(int button = 0) const { return Valid(button) && buttonsUp_[button]; }
  float WheelDelta() const { return wheel_; }
  int TouchCount() const { return touches_; }
  glm::ivec2 ScreenSize() const { return screen_; }

  // Feeding, by the backend (or a test).
  void BeginFrame();
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void MovePointer(const glm::vec2& position) { pointer_ = position; }
  void PressButton(int button = 0);
  void ReleaseButton(int button = 0);
  void Scroll(float delta) { wheel_ += delta; }
  void SetTouchCount(int touches) { touches_ = touches; }
  void SetScreenSize(const glm::ivec2& size) { screen_ = size; }

  // Scripted input: the action runs at the start of the given frame (frame numbers count from 1,
  // as the clock's FrameCount does after the frame began).
  void Schedule(uint64_t frame, std::function<void(InputService&)> action);
  // A press at a point in one frame and the release in a later one.
  void ScheduleClick(uint64_t frame, const glm::vec2& at, uint64_t releaseAfterFrames = 1);
  void ScheduleKey(uint64_t frame, Key key, uint64_t releaseAfterFrames = 1);
  // Runs the actions due in this frame.
  void RunScripted(uint64_t frame);
  size_t PendingScripted() const { return script_.size(); }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static bool Valid(int button) { return button >= 0 && button < kButtons; }

  std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
  std::array<bool, static_cast<size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<size_t>(Key::Count)> up_{};
  std::array<bool, kButtons> buttons_{};
  std::array<bool, kButtons> buttonsDown_{};
  std::array<bool, kButtons> buttonsUp_{};
  glm::vec2 pointer_{0.0f};
  float wheel_ = 0.0f;
  int touches_ = 0;
  glm::ivec2 screen_{1280, 720};
  std::multimap<uint64_t, std::function<void(InputService&)>> script_;
};

}  // namespace platform
