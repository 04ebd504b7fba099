// The interface pictures: their sizes, clear surroundings, edges that stretch cleanly between
// the slice borders, and no dark fringe where they are filtered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ContentFiles.h"

namespace contenttest {
namespace {

struct UiPicture {
  const char* name;
  int width, height;
  int border;        // the slice border on every side; 0 for pictures shown whole
  bool solidCentre;  // opaque in the middle
};

constexpr UiPicture kUiPictures[] = {
    {"panel", 128, 128, 40, true},      {"panel_header", 128, 64, 28, true}, {"button", 128, 64, 24, true},
    {"button_pressed", 128, 64, 24, true}, {"circle", 64, 64, 0, true},   {"checkmark", 64, 64, 0, false},
    {"arrow_left", 64, 64, 0, false},   {"arrow_right", 64, 64, 0, false}, {"close", 64, 64, 0, true},
    {"slider_track", 64, 32, 14, true}, {"slider_fill", 64, 32, 14, true}, {"slider_handle", 64, 64, 0, true},
    {"toggle_bg", 64, 64, 20, true},    {"white", 4, 4, 0, true},            {"star", 64, 64, 0, true},
    {"clock", 64, 64, 0, false},        {"pause", 64, 64, 0, false},         {"home", 64, 64, 0, true},
    {"speech_bubble", 128, 128, 40, true}, {"hand", 64, 64, 0, true},       {"dropdown_arrow", 64, 64, 0, false},
};

Picture UiLoad(const std::string& name) {
  auto picture = LoadPicture(ContentDir() / "textures" / "ui" / (name + ".png"));
  EXPECT_TRUE(picture) << name << ".png is missing or not a picture";
  return picture ? *picture : Picture{};
}

int UiAlpha(const Picture& p, int x, int y) { return p.At(x, y)[3]; }

TEST(UiPictures, HaveTheirSizesAndClearCornersAroundTheirShapes) {
  for (const UiPicture& ui : kUiPictures) {
    SCOPED_TRACE(ui.name);
    const Picture picture = UiLoad(ui.name);
    ASSERT_EQ(picture.width, ui.width);
    ASSERT_EQ(picture.height, ui.height);
    const int w = picture.width - 1, h = picture.height - 1;
    if (std::string(ui.name) == "white") {
      for (size_t i = 0; i < picture.rgba.size(); ++i) EXPECT_EQ(picture.rgba[i], 255) << i;
      continue;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
      EXPECT_EQ(UiAlpha(picture, x, y), 0) << "corner " << x << "," << y;
    }
    if (ui.solidCentre) {
      EXPECT_EQ(UiAlpha(picture, picture.width / 2, picture.height / 2), 255);
    }
    // Soft edges: the rounded parts partly cover their pixels, they are not a hard cut-out.
    int partial = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4) partial += picture.rgba[i] > 0 && picture.rgba[i] < 255 ? 1 : 0;
    EXPECT_GT(partial, 16) << "anti-aliased";
  }
}

// Between the left and right borders a sliced picture is stretched sideways: each row must be one
// colour there (give or take the dither), or the stretch would smear whatever varies.
TEST(UiPictures, SlicedPicturesAreUniformAlongTheirEdgesBetweenTheBorders) {
  for (const UiPicture& ui : kUiPictures) {
    if (ui.border == 0) continue;
    SCOPED_TRACE(ui.name);
    const Picture picture = UiLoad(ui.name);
    ASSERT_GT(picture.width, 2 * ui.border);
    ASSERT_GE(picture.height, 2 * ui.border);
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
      const uint8_t* first = picture.At(ui.border, y);
      for (int x = ui.border + 1; x < picture.width - ui.border; ++x) {
        const uint8_t* p = picture.At(x, y);
        if (first[3] == 0 && p[3] == 0) continue;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[c] - first[c]));
      }
    }
    EXPECT_LE(worst, 2);
    // The same down the columns between the top and bottom borders, for the alpha: the shape's
    // sides run straight there.
    for (int x = 0; x < picture.width; ++x) {
      const int first = UiAlpha(picture, x, ui.border);
      for (int y = ui.border + 1; y < picture.height - ui.border; ++y) {
        EXPECT_LE(std::abs(UiAlpha(picture, x, y) - first), 2) << x << "," << y;
      }
    }
  }
}

TEST(UiPictures, ClearPixelsCarryTheColourAroundThemAndTheArrowsAreMirrors) {
  // The white disc: filtering its edge blends it with its clear surroundings, which must be white
  // too, or a grey ring shows.
  const Picture circle = UiLoad("circle");
  for (size_t i = 0; i + 3 < circle.rgba.size(); i += 4) {
    ASSERT_GE(circle.rgba[i], 250) << i / 4;
    ASSERT_GE(circle.rgba[i + 1], 250) << i / 4;
    ASSERT_GE(circle.rgba[i + 2], 250) << i / 4;
  }
  const Picture left = UiLoad("arrow_left");
  const Picture right = UiLoad("arrow_right");
  ASSERT_EQ(left.width, right.width);
  int worst = 0;
  for (int y = 0; y < left.height; ++y) {
    for (int x = 0; x < left.width; ++x) {
      worst = std::max(worst, std::abs(UiAlpha(left, x, y) - UiAlpha(right, left.width - 1 - x, y)));
    }
  }
  EXPECT_LE(worst, 1);
  // And it points left: more of it on the left half's middle row than on the right half's.
  const int middle = left.height / 2;
  EXPECT_GT(UiAlpha(left, left.width / 2 - 8, middle), 200);
  EXPECT_LT(UiAlpha(left, left.width / 2 + 8, middle), 50);
}

TEST(UiPictures, TheDropDownArrowPointsDownAndTheBubblesTailStaysInItsCorner) {
  const Picture arrow = UiLoad("dropdown_arrow");
  ASSERT_EQ(arrow.width, 64);
  int worst = 0;
  for (int y = 0; y < arrow.height; ++y) {
    for (int x = 0; x < arrow.width; ++x) {
      worst = std::max(worst, std::abs(UiAlpha(arrow, x, y) - UiAlpha(arrow, arrow.width - 1 - x, y)));
    }
  }
  EXPECT_LE(worst, 1) << "the arrow is its own mirror image";
  // Its point is below the middle, the open side above (rows go down).
  const int centre = arrow.width / 2;
  EXPECT_GT(UiAlpha(arrow, centre, arrow.height / 2 + 8), 200);
  EXPECT_LT(UiAlpha(arrow, centre, arrow.height / 2 - 8), 50);

  // Below the body's bottom edge only the tail is drawn, and only left of the slice border: in
  // the rows where the middle and the right are clear, something opaque stands on the left.
  const Picture bubble = UiLoad("speech_bubble");
  constexpr int kBorder = 40;
  ASSERT_EQ(bubble.height, 128);
  int tailRows = 0;
  for (int y = bubble.height - kBorder; y < bubble.height; ++y) {
    bool clearElsewhere = true;
    for (int x = kBorder; x < bubble.width; ++x) clearElsewhere = clearElsewhere && UiAlpha(bubble, x, y) < 128;
    bool tail = false;
    for (int x = 0; x < kBorder; ++x) tail = tail || UiAlpha(bubble, x, y) == 255;
    tailRows += clearElsewhere && tail ? 1 : 0;
  }
  EXPECT_GE(tailRows, 4) << "a tail of a few pixels below the body, inside the lower-left corner";
}

}  // namespace
}  // namespace contenttest
