// mosaro screenshot: the game scene of a mode drawn by the real renderer after some frames.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/PlayCommand.h"
#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

struct ScreenshotPicture {
  int width = 0;
  int height = 0;
  std::vector<int> rgb;
  // The sum of the three channels at a pixel (x from the left, y from the top).
  int Brightness(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return rgb[i] + rgb[i + 1] + rgb[i + 2];
  }
  const int* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

// Runs the command on a mode (and a dialog when named) and reads the picture back.
ScreenshotPicture TakeScreenshot(const std::filesystem::path& folder, const std::string& dialog) {
  App::Options options;
  options.command = App::Command::Screenshot;
  options.autoplayMode = "endless";
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.screenshotFile = folder / (dialog.empty() ? "plain.png" : dialog + ".png");
  options.screenshotDialog = dialog;
  options.width = 480;
  options.height = 270;
  options.seed = 5;
  ScreenshotPicture picture;
  if (App::RunScreenshot(options) != 0) return picture;
  const auto bytes = platform::ReadFile(options.screenshotFile.string());
  if (!bytes) return picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &picture.width, &picture.height, &channels, 3);
  if (!pixels) return {};
  picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
  stbi_image_free(pixels);
  // Keep a copy for a look.
  std::filesystem::copy_file(options.screenshotFile, std::filesystem::path(MOSARO_BINARY_DIR) / ("screenshot_" + options.screenshotFile.filename().string()),
                             std::filesystem::copy_options::overwrite_existing);
  return picture;
}

TEST(GlScreenshotCommand, AQuestionDialogShowsOverTheGameBehindItsDarkLayer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display with OpenGL 3.3 (the test run gives it one with xvfb-run)";
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  testsupport::TempDir folder;
  const ScreenshotPicture plain = TakeScreenshot(folder.Path(), "");
  const ScreenshotPicture question = TakeScreenshot(folder.Path(), "question");
  ASSERT_EQ(plain.width, 480);
  ASSERT_EQ(question.width, 480);
  // The panel: light and warm beside its text; its header a blue band above the body.
  const int* middle = question.At(140, 150);
  EXPECT_GT(middle[0], 200);
  EXPECT_GE(middle[0], middle[2]);
  bool blueHeader = false;
  for (int y = 60; y < 110 && !blueHeader; ++y) {
    const int* p = question.At(240, y);
    blueHeader = p[2] > p[0] + 40;
  }
  EXPECT_TRUE(blueHeader) << "no header band above the body";
  // Around it the game is still there, darkened by the layer that catches the touches.
  for (auto [x, y] : {std::pair{5, 5}, std::pair{474, 264}, std::pair{20, 135}}) {
    EXPECT_LT(question.Brightness(x, y), plain.Brightness(x, y)) << x << "," << y;
    EXPECT_GT(plain.Brightness(x, y), 0) << x << "," << y;
  }
}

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

TEST(GlScreenshotCommand, DrawsEverySceneOpenedByName) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display with OpenGL 3.3 (the test run gives it one with xvfb-run)";
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  testsupport::TempDir folder;
  struct SceneCase {
    const char* scene;
    const char* mode;
  };
  // The loading scene twice: at the start of the run, and on its way into a relaxation game,
  // which has a look of its own.
  const SceneCase cases[] = {{"loading_scene", ""},  {"loading_scene", "relaxation"}, {"new_ui_scene", ""},
                             {"game_scene", ""},     {"origin_menu", ""},           {"scrolled_tutorial_menu", ""}};
  std::vector<ScreenshotPicture> pictures;
  for (const SceneCase& c : cases) {
    const std::string name = std::string(c.scene) + (*c.mode ? std::string("_") + c.mode : std::string());
    SCOPED_TRACE(name);
    App::Options options;
    options.command = App::Command::Screenshot;
    options.screenshotScene = c.scene;
    options.autoplayMode = c.mode;
    options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options.screenshotFile = folder.Path() / (name + ".png");
    options.width = 480;
    options.height = 270;
    options.seed = 5;
    ASSERT_EQ(App::RunScreenshot(options), 0);
    const auto bytes = platform::ReadFile(options.screenshotFile.string());
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 8u);
    EXPECT_EQ(std::string(bytes->data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ScreenshotPicture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                            &picture.width, &picture.height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    ASSERT_EQ(picture.width, 480);
    ASSERT_EQ(picture.height, 270);
    // Not blank: a good part of the picture differs from its top-left pixel.
    int unlike = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const int* p = picture.At(x, y);
        const int* corner = picture.At(0, 0);
        if (std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 30) ++unlike;
      }
    }
    EXPECT_GT(unlike, picture.width * picture.height / 20);
    pictures.push_back(std::move(picture));
  }
  // Each scene is a picture of its own.
  for (size_t a = 0; a < pictures.size(); ++a) {
    for (size_t b = a + 1; b < pictures.size(); ++b) {
      if (pictures[a].rgb.size() != pictures[b].rgb.size()) continue;
      int differing = 0;
      for (int y = 0; y < 270; y += 3) {
        for (int x = 0; x < 480; x += 3) differing += std::abs(pictures[a].Brightness(x, y) - pictures[b].Brightness(x, y)) > 30;
      }
      EXPECT_GT(differing, 160 * 90 / 20) << cases[a].scene << " " << cases[a].mode << " and " << cases[b].scene << " "
                                          << cases[b].mode;
    }
  }
}

}  // namespace
