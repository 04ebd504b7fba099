/*
 * Checks that a saved screenshot is the picture the renderer draws, by decoding the written PNG
 * and testing its size and pixels. Files hold the top row first while pixels read from the
 * renderer start at the bottom, so one side has to be turned over before the two are compared. The
 * remaining tests take a screenshot with no GL context current and exercise the failure paths: an
 * unwritable path, a zero width and too little pixel data.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <fstream>
#include <stdexcept>

#include "backend/gl_fixture.h"
#include "platform/storage/AtomicFile.h"

namespace {

using testsupport::GlBoardTest;
using testsupport::GlTest;
using testsupport::Pixels;

// A PNG file decoded as RGBA, top row first; empty when it is not one.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

Decoded ReadPng(const std::string& path) {
  Decoded out;
  const auto bytes = platform::ReadFile(path);
  if (!bytes) return out;
  int channels = 0;
  // The final 4 asks for four channels whatever the file holds, so a row is width * 4 bytes;
  // channels only receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &out.width, &out.height, &channels, 4);
  // A fresh value rather than out, whose size the decoder may have filled in before failing.
  if (!pixels) return {};
  out.rgba.assign(pixels, pixels + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  stbi_image_free(pixels);
  return out;
}

// The same picture bottom row first.
std::vector<uint8_t> BottomUp(const Decoded& png) {
  std::vector<uint8_t> out(png.rgba.size());
  const size_t row = static_cast<size_t>(png.width) * 4;
  for (int y = 0; y < png.height; ++y) {
    // Row y lands in row height - 1 - y: of 480 rows, row 0 becomes row 479.
    std::copy_n(png.rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)), row,
                out.begin() + static_cast<long>(row * static_cast<size_t>(png.height - 1 - y)));
  }
  return out;
}

// A board seen from the front and above, as the game shows it; the picture is kept next to the
// build for a look at how tiles come out.
TEST_F(GlBoardTest, ScreenshotOfABoardIsThePictureDrawnTheRightWayUp) {
  platform::Camera& camera = MakeCamera({-2.2f, 5.5f, -9.5f}, {0, -0.3f, 0});
  camera.backgroundColor = {0.16f, 0.2f, 0.27f, 1};
  Engine().Input().SetScreenSize({640, 480});
  Build(5, 3, 2);
  const std::string path = MOSARO_BINARY_DIR "/gl_board_screenshot.png";
  ASSERT_TRUE(platform::RenderScreenshot(Engine(), 640, 480, path));

  const Decoded png = ReadPng(path);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  // The comparison is byte for byte, so edges must be smoothed as in the file, here with four
  // samples.
  renderer->SetSamples(4);
  renderer->RenderOffscreen(Engine(), 640, 480);
  const Pixels drawn{640, 480, renderer->ReadPixels(640, 480)};
  EXPECT_TRUE(BottomUp(png) == drawn.rgba) << "the file is not the picture drawn, top row first";
  // The background colour in bytes: 0.16, 0.2 and 0.27 times 255 round to 41, 51 and 69.
  EXPECT_GT(drawn.CountUnlike({41, 51, 69}), 640 * 480 / 6);
  EXPECT_TRUE(log.Contains("Screenshot written to"));
}

TEST_F(GlTest, ScreenshotWithoutAContextMakesItsOwn) {
  MakeCamera({0, 2, -9}, {0, 0, 0});
  MakeMesh("tile", {0, 0, 0}, {Coloured({0.9f, 0.1f, 0.1f, 1})});
  const std::string path = (DataDir() / "shots" / "own.png").string();
  platform::GlContext::ReleaseCurrent();
  const bool written = platform::RenderScreenshot(Engine(), 64, 48, path);
  EXPECT_FALSE(platform::GlContext::AnyCurrent());
  // Made current again before the ASSERT below, which would leave the test early if it failed.
  testsupport::TestContext()->MakeCurrent();
  ASSERT_TRUE(written);
  const Decoded png = ReadPng(path);
  ASSERT_EQ(png.width, 64);
  // The red tile in the middle of the picture.
  const size_t middle = (static_cast<size_t>(24) * 64 + 32) * 4;
  // Pixel (32, 24) of 64 × 48 starts at byte (24 * 64 + 32) * 4 = 6272, its red; green follows.
  EXPECT_GT(png.rgba[middle], 120);
  EXPECT_LT(png.rgba[middle + 1], 40);
}

TEST_F(GlTest, ScreenshotFailuresAreReportedOrRefused) {
  MakeCamera({0, 2, -9}, {0, 0, 0});
  std::filesystem::create_directories(DataDir());
  // A plain file stands where the path below needs a folder, so writing must fail.
  std::ofstream(DataDir() / "file") << "not a folder";
  EXPECT_FALSE(platform::RenderScreenshot(*renderer, Engine(), 32, 32, (DataDir() / "file" / "shot.png").string()));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "shot.png"));

  EXPECT_THROW(platform::RenderScreenshot(Engine(), 0, 32, (DataDir() / "zero.png").string()), std::invalid_argument);
  // Three bytes per pixel give 48 where 4 × 4 RGBA needs 64; the throw must come before a file
  // appears.
  EXPECT_THROW(platform::WritePng((DataDir() / "short.png").string(), 4, 4, std::vector<uint8_t>(4 * 4 * 3)),
               std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "short.png"));
}

}  // namespace
