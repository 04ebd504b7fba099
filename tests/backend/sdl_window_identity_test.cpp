// The game's window as the desktop sees it, on a real display (a virtual one in the test run):
// the class its desktop entry names, the icon drawn by the content builder, and the title in
// the player's language, following a change of language.
#include <SDL.h>
#include <SDL_syswm.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/DesktopWindow.h"
#include "app/GameSetup.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "services/Localization/LocalizationManager.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

// What xprop tells of a window's properties.
std::string WindowProperties(unsigned long window, const char* properties) {
  const std::string command = "xprop -id " + std::to_string(window) + " " + properties + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(SdlWindowIdentity, TheGameWindowHasItsClassIconAndLocalizedTitle) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test run gives it one with xvfb-run)";
  if (std::system("command -v xprop > /dev/null") != 0) GTEST_SKIP() << "needs xprop (x11-utils)";
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  const std::filesystem::path content = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  platform::DeviceInfo::Current().SetLanguageOverride("en");
  testsupport::TempDir dir;
  auto backend = std::make_unique<platform::SdlBackend>(App::GameWindowOptions(content));
  platform::SdlBackend* window = backend.get();
  platform::EngineSettings settings;
  settings.contentDir = content;
  settings.dataDir = dir.Path();
  settings.seed = 1;
  settings.inMemoryPreferences = true;
  settings.timeSource = std::make_unique<platform::ManualTimeSource>();
  settings.backend = std::move(backend);
  {
    platform::Engine engine(std::move(settings));
    App::SetUpGame(engine);
    App::KeepWindowTitle(engine);
    EXPECT_STREQ(SDL_GetWindowTitle(window->Window()), "Mosaro: 3D tile-matching puzzle");
    Localization::LocalizationManager::Instance()->CurrentLanguage(Localization::Language("de"));
    EXPECT_STREQ(SDL_GetWindowTitle(window->Window()), "Mosaro: Steine paaren in 3D");

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->Window(), &info)) << SDL_GetError();
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "the class and icon are looked at on X11";
    const std::string properties = WindowProperties(info.info.x11.window, "WM_CLASS _NET_WM_ICON");
    const std::string id = App::ApplicationId();
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\""), std::string::npos) << properties.substr(0, 400);
    EXPECT_NE(properties.find("Icon (128 x 128)"), std::string::npos) << properties.substr(0, 400);
    engine.Shutdown();
    App::TearDownGame(engine);
  }
  platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
}

TEST(SdlWindowIdentity, AnIconThatCannotBeReadLeavesTheWindowWithoutOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test run gives it one with xvfb-run)";
  using namespace std::string_literals;
  testsupport::TempDir dir;
  struct Case {
    const char* file;
    bool exists;
    std::string bytes;
    const char* warning;
  };
  const Case cases[] = {
      {"missing.png", false, "", "cannot be read"},
      {"empty.png", true, "", "cannot be read"},
      {"text.png", true, "not a picture at all", "is not a picture"},
      // A PNG signature and a header cut short.
      {"cut.png", true, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0"s, "is not a picture"},
  };
  // One connection to the display for all the windows: a virtual display resets itself when
  // its last client leaves, and a window opened during a reset finds no display.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  for (const Case& c : cases) {
    const std::filesystem::path file = dir.Path() / c.file;
    if (c.exists) std::ofstream(file, std::ios::binary) << c.bytes;
    platform::log::LogCapture log;
    platform::SdlOptions options;
    options.title = "icon test";
    options.width = 320;
    options.height = 240;
    options.iconFile = file;
    auto window = std::make_unique<platform::SdlBackend>(options);
    EXPECT_TRUE(log.Contains(platform::log::Level::Warning, c.warning)) << c.file;
    EXPECT_NE(window->Window(), nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
