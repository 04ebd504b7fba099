// The window system's keys, mouse, touch and window events as the engine sees them. The events
// go through the window system's own queue on its display-less driver.
#include <SDL.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/backend/sdl/SdlEvents.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "support/EngineFixture.h"

namespace {

using platform::Key;

TEST(SdlKeys, EveryKeyHasItsOwnScancodeAndComesBackFromIt) {
  std::set<SDL_Scancode> seen;
  // Starts at 1 to leave out Key::Unknown, which has no scancode and is checked after the loop. A
  // key added to the enum without a mapping fails here by name.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    const SDL_Scancode scancode = platform::ScancodeFromKey(key);
    EXPECT_NE(scancode, SDL_SCANCODE_UNKNOWN) << platform::KeyName(key);
    EXPECT_TRUE(seen.insert(scancode).second) << platform::KeyName(key) << " shares its scancode";
    EXPECT_EQ(platform::KeyFromScancode(scancode), key) << platform::KeyName(key);
  }
  EXPECT_EQ(platform::ScancodeFromKey(Key::Unknown), SDL_SCANCODE_UNKNOWN);
  // Count is the end marker, not a key, and has to be turned away like Unknown.
  EXPECT_EQ(platform::ScancodeFromKey(Key::Count), SDL_SCANCODE_UNKNOWN);
}

TEST(SdlKeys, KeysThatAreEasyToMixUp) {
  // The way from scancode to key is not one to one: Return and the keypad's Enter both give
  // Key::Enter, while the way back can name only one of them. Keys the engine does not know give
  // Unknown, and so does SDL_NUM_SCANCODES, which lies one past the last valid scancode and would
  // overrun a table indexed without a bounds check.
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_GRAVE, Key::Backquote},   {SDL_SCANCODE_0, Key::Num0},
      {SDL_SCANCODE_9, Key::Num9},            {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::Enter},    {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_RALT, Key::RightAlt},     {SDL_SCANCODE_RCTRL, Key::RightControl},
      {SDL_SCANCODE_Z, Key::Z},               {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_LGUI, Key::Unknown},      {SDL_SCANCODE_KP_1, Key::Unknown},
      {SDL_SCANCODE_UNKNOWN, Key::Unknown},   {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), Key::Unknown},
  };
  for (const auto& [scancode, key] : cases) {
    EXPECT_EQ(platform::KeyFromScancode(scancode), key) << SDL_GetScancodeName(scancode);
  }
}

// The video subsystem on its display-less driver, and a pump feeding the test engine.
class SdlEventsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // SDL picks its video driver when the subsystem starts, so the hint has to come before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform::SdlEventPump::SetTouchHints();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events queued while starting up, or left by an earlier test, would otherwise be handled in
    // the first Send.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A high-density window: 640 x 360 in window units, 1280 x 720 pixels.
    pump.SetSizes({640, 360}, {1280, 720});
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Hints are global to the process; without the reset, later tests that open a real window
    // would get the dummy driver too.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }

  // Pushes the events through the queue and handles them as one frame's input.
  void Send(std::vector<SDL_Event> events) {
    // Each Send is a frame of its own: BeginFrame ends the presses, releases and wheel movement of
    // the previous one, so the Down and Up checks see just the events given here. A failed push
    // returns from Send only, and the test body goes on.
    Engine().Input().BeginFrame();
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    pump.Pump(Engine());
  }
  static SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  // The mouse id tells real motion (0 here) from motion SDL makes up for a touch, which carries
  // SDL_TOUCH_MOUSEID.
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event Wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number field loses fractions, 0.5 becoming 0, so the exact amount travels in
    // preciseY.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
  }
  // Finger positions are fractions of the window from its top left, not window units. The device
  // id tells a real touch from one made up from the mouse, SDL_MOUSE_TOUCHID.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The pump accepts window id 0 as long as SetWindow has not been called, which is why most tests
  // leave it out.
  static SDL_Event Window(SDL_WindowEventID what, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowId;
    return e;
  }

  platform::InputService& In() { return Engine().Input(); }

  platform::SdlEventPump pump;
};

TEST_F(SdlEventsTest, KeysGoDownAndUpAndF11AsksForTheFullScreenOncePerPress) {
  // The second key has no engine equivalent and must pass without disturbing the first.
  Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LGUI)});
  EXPECT_TRUE(In().GetKey(Key::Left));
  EXPECT_TRUE(In().GetKeyDown(Key::Left));
  Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true)});
  EXPECT_TRUE(In().GetKey(Key::Left));
  EXPECT_FALSE(In().GetKeyDown(Key::Left)) << "a held key's repeats are not new presses";
  Send({KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  EXPECT_FALSE(In().GetKey(Key::Left));
  EXPECT_TRUE(In().GetKeyUp(Key::Left));

  EXPECT_FALSE(pump.TakeFullscreenToggle());
  Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)});
  EXPECT_TRUE(In().GetKeyDown(Key::F11));
  EXPECT_TRUE(pump.TakeFullscreenToggle());
  // Taking the request also clears it, so one press switches the mode once however often the
  // caller asks.
  EXPECT_FALSE(pump.TakeFullscreenToggle());
  Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, true)});
  EXPECT_FALSE(pump.TakeFullscreenToggle()) << "holding F11 must not flicker between the modes";
}

TEST_F(SdlEventsTest, TheMouseIsScaledToDrawablePixelsFromTheBottomLeft) {
  Send({Motion(100, 60)});
  // Window units double to pixels, (100, 60) to (200, 120), and y is then counted from the bottom:
  // 720 - 120 = 600.
  EXPECT_EQ(In().PointerPosition(), glm::vec2(200.0f, 600.0f));
  Send({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180)});
  EXPECT_EQ(In().PointerPosition(), glm::vec2(640.0f, 360.0f));
  EXPECT_TRUE(In().GetPointerButtonDown(0));
  // The engine numbers the buttons left 0, right 1, middle 2, whereas SDL puts the middle before
  // the right. The bottom edge, y = 360, lands on pixel row 0.
  Send({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 360), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 360)});
  EXPECT_EQ(In().PointerPosition(), glm::vec2(0.0f, 0.0f));
  EXPECT_TRUE(In().GetPointerButtonDown(1));
  EXPECT_TRUE(In().GetPointerButtonDown(2));
  Send({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 360)});
  EXPECT_TRUE(In().GetPointerButtonUp(0));
  EXPECT_TRUE(In().GetPointerButton(1));

  Send({Wheel(1.0f)});
  EXPECT_FLOAT_EQ(In().WheelDelta(), 1.0f);
  Send({Wheel(-2.0f), Wheel(0.5f)});
  // Movements within a frame add up, -2 + 0.5, and nothing is left over from the frame before.
  EXPECT_FLOAT_EQ(In().WheelDelta(), -1.5f);
  Send({Wheel(1.0f, true)});
  EXPECT_FLOAT_EQ(In().WheelDelta(), -1.0f) << "a flipped wheel reports the other way round";
}

TEST_F(SdlEventsTest, TheFirstFingerDrivesThePointerAndEveryFingerCounts) {
  Send({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f)});
  EXPECT_EQ(In().TouchCount(), 1);
  // 0.25 of 1280 is 320; 0.25 of 720 is 180 from the top, hence 540 from the bottom.
  EXPECT_EQ(In().PointerPosition(), glm::vec2(320.0f, 540.0f));
  EXPECT_TRUE(In().GetPointerButtonDown(0));

  Send({Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f), Finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f)});
  EXPECT_EQ(In().TouchCount(), 2);
  EXPECT_EQ(In().PointerPosition(), glm::vec2(320.0f, 540.0f)) << "a second finger leaves the pointer alone";
  EXPECT_FALSE(In().GetPointerButtonDown(0));

  Send({Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f)});
  EXPECT_EQ(In().PointerPosition(), glm::vec2(640.0f, 360.0f));
  Send({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
  // Lifting the first finger releases the pointer's button although the second is still down.
  EXPECT_EQ(In().TouchCount(), 1);
  EXPECT_TRUE(In().GetPointerButtonUp(0));
  EXPECT_FALSE(In().GetPointerButton(0));

  // The finger left down does not take over the pointer half-way through its gesture.
  Send({Finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), Finger(SDL_FINGERUP, 2, 0.1f, 0.1f)});
  EXPECT_EQ(In().TouchCount(), 0);
  EXPECT_EQ(In().PointerPosition(), glm::vec2(640.0f, 360.0f));
  EXPECT_FALSE(In().GetPointerButtonDown(0));

  // With no finger left, the next one to land drives the pointer again, whatever its id. The
  // window's bottom left, (0, 1), is the origin.
  Send({Finger(SDL_FINGERDOWN, 3, 0.0f, 1.0f)});
  EXPECT_EQ(In().PointerPosition(), glm::vec2(0.0f, 0.0f));
  EXPECT_TRUE(In().GetPointerButtonDown(0));
}

TEST_F(SdlEventsTest, ATouchIsNotCountedTwice) {
  // What the system makes up: mouse events from a touch, and touches from the mouse.
  Send({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
        Motion(10, 10, SDL_TOUCH_MOUSEID)});
  // Had the made-up mouse events been handled, the pointer would be at (20, 700).
  EXPECT_EQ(In().PointerPosition(), glm::vec2(640.0f, 360.0f));
  Send({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(In().GetPointerButton(0));

  Send({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)});
  EXPECT_EQ(In().TouchCount(), 0);
  // The mouse's own position, 100 units doubled and flipped; the made-up finger would have put the
  // pointer at (1152, 72).
  EXPECT_EQ(In().PointerPosition(), glm::vec2(200.0f, 520.0f));
  EXPECT_TRUE(In().GetPointerButton(0));
}

TEST_F(SdlEventsTest, FocusAndMinimisingPauseOncePerChange) {
  std::vector<bool> paused;
  Engine().ApplicationPaused.Subscribe([&](bool p) { paused.push_back(p); });
  Send({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(paused.empty()) << "a running game is not resumed again";
  // Both events arrive in one frame and both mean a pause, but subscribers must hear of it once.
  // Coming back works the same way below, and minimising alone is enough to pause.
  Send({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_EQ(paused, std::vector<bool>{true});
  EXPECT_TRUE(pump.Paused());
  Send({Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  Send({Window(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_EQ(paused, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(pump.CloseRequested());
}

TEST_F(SdlEventsTest, OnlyItsOwnWindowCountsAndClosingAsksToQuit) {
  pump.SetWindow(7);
  std::vector<bool> paused;
  Engine().ApplicationPaused.Subscribe([&](bool p) { paused.push_back(p); });
  // Window 8 is not the one set above, so neither its lost focus nor its closing may have an
  // effect.
  Send({Window(SDL_WINDOWEVENT_FOCUS_LOST, 8), Window(SDL_WINDOWEVENT_CLOSE, 8)});
  EXPECT_TRUE(paused.empty());
  EXPECT_FALSE(pump.CloseRequested());
  Send({Window(SDL_WINDOWEVENT_CLOSE, 7)});
  EXPECT_TRUE(pump.CloseRequested());

  // A fresh pump is needed because the fixture's already has its close request set. SDL_QUIT names
  // no window, and the event is pushed by hand since Send feeds the fixture's pump.
  platform::SdlEventPump other;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  other.Pump(Engine());
  EXPECT_TRUE(other.CloseRequested()) << "the system's own quit (a signal, the session ending)";
}

}  // namespace
