// The window backend on a real display (a virtual one in the test run: see tests/CMakeLists.txt).
// Without a display these tests skip.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/LogCapture.h"
#include "platform/scene/Engine.h"
#include "support/EngineFixture.h"

namespace {

// Runs the window backend inside a real engine on a manual clock and checks what the window, the
// input and the preferences show after some frames. Open builds the backend and the engine and
// must come before Frames or Push, which use the pointers it sets. Those pointers own nothing:
// both objects are moved into the engine's settings. Push only queues an SDL event, so its effect
// is looked for after the next Frames.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test run gives it one with xvfb-run)";
  }

  // An engine on the window backend and a manual clock.
  void Open(bool fullscreenPreference = false) {
    platform::SdlOptions options;
    options.title = "window test";
    options.width = 320;
    options.height = 240;
    auto backend = std::make_unique<platform::SdlBackend>(options);
    window = backend.get();
    platform::EngineSettings settings;
    settings.contentDir = dir.Path();
    settings.dataDir = dir.Path() / "data";
    settings.seed = 1;
    settings.inMemoryPreferences = true;
    auto source = std::make_unique<platform::ManualTimeSource>();
    time = source.get();
    settings.timeSource = std::move(source);
    settings.backend = std::move(backend);
    engine = std::make_unique<platform::Engine>(std::move(settings));
    // Written once the engine exists, because the preferences are reached through it; no frame has
    // run yet, so the first one already finds the choice.
    if (fullscreenPreference) engine->Prefs().SetInt("Fullscreen", 1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      time->Advance(1.0 / 60.0);
      engine->Frame();
    }
  }
  void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.windowID = SDL_GetWindowID(window->Window());
    SDL_PushEvent(&e);
  }

  platform::log::LogCapture log;
  testsupport::TempDir dir;
  platform::SdlBackend* window = nullptr;
  platform::ManualTimeSource* time = nullptr;
  // Declared last, so it is destroyed first: the engine goes while the content folder and the log
  // capture above still exist.
  std::unique_ptr<platform::Engine> engine;
};

TEST_F(SdlWindowTest, OpensAWindowWhoseDrawableSizeIsTheScreenSize) {
  Open();
  Frames(3);
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "Window opened"));
  const glm::ivec2 drawable = window->DrawableSize();
  // At least, not exactly, 320 x 240: on a high-density display the drawable has more pixels than
  // the window has units.
  EXPECT_GE(drawable.x, 320);
  EXPECT_GE(drawable.y, 240);
  EXPECT_EQ(engine->Input().ScreenSize(), drawable);
  EXPECT_NE(SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_SHOWN, 0u);
  const auto pixels = window->Renderer().ReadPixels(drawable.x, drawable.y);
  EXPECT_EQ(pixels.size(), size_t(drawable.x) * size_t(drawable.y) * 4) << "the frame drawn into the window";
  EXPECT_FALSE(engine->QuitRequested());
  Push(SDL_QUIT);
  Frames(1);
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(SdlWindowTest, F11SwitchesTheFullScreenAndTheChoiceIsKept) {
  Open();
  Frames(1);
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(engine->Prefs().HasKey("Fullscreen"));
  Push(SDL_KEYDOWN, SDL_SCANCODE_F11);
  Push(SDL_KEYUP, SDL_SCANCODE_F11);
  Frames(2);
  EXPECT_TRUE(window->IsFullscreen());
  // The fallback of -1 tells a key that was never stored from a stored 0.
  EXPECT_EQ(engine->Prefs().GetInt("Fullscreen", -1), 1);
  Push(SDL_KEYDOWN, SDL_SCANCODE_F11);
  Frames(2);
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(engine->Prefs().GetInt("Fullscreen", -1), 0);
}

TEST_F(SdlWindowTest, TheStoredChoiceOpensTheFullScreenAtTheFirstFrame) {
  Open(true);
  // Building the engine does not switch the window; the stored choice takes effect within the
  // first frame.
  EXPECT_FALSE(window->IsFullscreen());
  Frames(1);
  EXPECT_TRUE(window->IsFullscreen());
}

}  // namespace
