// mosaro screenshot: the game scene of a mode drawn by the real renderer after some frames.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/PlayCommand.h"
#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

TEST(GlScreenshotCommand, ShowsTheBuiltStackOfAModeWithItsFaceColours) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display with OpenGL 3.3 (the test run gives it one with xvfb-run)";
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  testsupport::TempDir folder;
  App::Options options;
  options.command = App::Command::Screenshot;
  options.autoplayMode = "endless";
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.screenshotFile = folder.Path() / "endless.png";
  options.screenshotFrames = 150;  // five seconds: the build animation is over
  options.width = 480;
  options.height = 270;
  options.seed = 5;
  ASSERT_EQ(App::RunScreenshot(options), 0);

  int w = 0;
  int h = 0;
  int channels = 0;
  const auto bytes = platform::ReadFile(options.screenshotFile.string());
  ASSERT_TRUE(bytes.has_value());
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 480);
  ASSERT_EQ(h, 270);
  // Not blank: a good part of the picture differs from the top-left pixel (the background), and
  // the faces bring saturated colours of their own.
  int unlike = 0;
  std::set<int> hues;
  for (int i = 0; i < w * h; ++i) {
    const stbi_uc* p = pixels + i * 3;
    if (std::abs(p[0] - pixels[0]) + std::abs(p[1] - pixels[1]) + std::abs(p[2] - pixels[2]) > 30) ++unlike;
    const int hi = std::max({p[0], p[1], p[2]});
    const int lo = std::min({p[0], p[1], p[2]});
    if (hi - lo > 80) hues.insert((p[0] / 64) * 16 + (p[1] / 64) * 4 + p[2] / 64);
  }
  stbi_image_free(pixels);
  EXPECT_GT(unlike, w * h / 20);
  EXPECT_GE(hues.size(), 2u) << "the faces' colours";
}

}  // namespace
